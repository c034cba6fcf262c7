#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace platform {

// One value for a format specifier: an integer, a real number or a text.
using FormatArgument = std::variant<std::int64_t, double, QString>;

// Fills the printf-style specifiers of `format` with `arguments`, numbers
// written with the decimal separator of `locale` (no grouping unless the
// specifier asks with "'"). Understood: %d %i %u %x %X %o %c, %f %F %e %E %g
// %G, %@ %s and %%, with positions ("%2$@"), the flags - + space 0 ' #, a
// width, a precision and any length modifier (ignored: every integer is 64
// bits). An argument of the other kind is converted; a specifier with no
// argument left writes nothing; an unknown conversion is copied as it is.
QString formatString(const QString& format, const std::vector<FormatArgument>& arguments, const QLocale& locale);

} // namespace platform
