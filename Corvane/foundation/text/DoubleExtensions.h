#pragma once

#include <QtCore/QString>

#include <optional>

namespace corvane {

// The value as a percentage in the current locale's percent style
// (0.25 reads "25%" in English); none when the locale's formatter gives no
// text.
std::optional<QString> localizedPercent(double value);

// `localizedPercent`, or, should the locale give no text, the value x 100
// truncated toward zero followed by " %".
QString formatPercent(double value);

} // namespace corvane
