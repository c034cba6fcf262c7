#pragma once

#include <QtCore/QString>

namespace corvane {

// A colour of hue, saturation, brightness and alpha reals meant to lie in 0 ... 1.
struct HSBA {
    double h = 0;
    double s = 0;
    double b = 0;
    double a = 0;

    static HSBA zero() { return {0, 0, 0, 0}; }
    static HSBA black() { return {0, 0, 0, 1}; }
    static HSBA white() { return {0, 0, 1, 1}; }
    static HSBA clear() { return {0, 0, 0, 0}; }

    // "HSBA(h, s, b, a)".
    QString description() const;

    bool operator==(const HSBA&) const = default;
};

} // namespace corvane
