#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace vellora {

// `date` with the medium date style and the medium time style of the user's
// locale, as the system's date formatters give them ("17 Dec 2026, 16:05:09").
QString mediumDateTimeText(const QDateTime& date);

} // namespace vellora
