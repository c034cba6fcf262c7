#pragma once

#include <QtCore/QString>

namespace corvane {

// The whole text is one valid phone number, with nothing before or after it:
// international numbers ("+44 20 7946 0958") anywhere, national ones
// ("(650) 253-0000") as the current locale's country writes them.
bool isOnePhoneNumber(const QString& text);

} // namespace corvane
