#pragma once

#include <QtCore/QString>

namespace corvane {

// The shortest decimal text that reads back as the same double, always with a
// fraction or an exponent: "1.0", "0.5", "29.999999999999996", "1e-05",
// "1e+20", "-0.0", "inf", "nan".
QString shortestDecimalText(double value);

} // namespace corvane
