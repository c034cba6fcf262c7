#pragma once

#include <QtCore/QString>

namespace corvane {

// The whole text is one existing date, with nothing before or after it: as
// the current locale writes dates in its full, long, medium or short form,
// alone or followed by a time in one of those forms ("Dec 24, 2026",
// "12/24/26, 3:30 PM" in American English), or in ISO 8601 ("2026-12-24",
// "2026-12-24T15:30:00Z"). Any kind of space stands for any other.
bool isOneDate(const QString& text);

} // namespace corvane
