#pragma once

#include <QtCore/QString>

namespace corvane {

// A colour of hue, saturation, lightness and alpha reals meant to lie in 0 ... 1.
struct HSLA {
    double h = 0;
    double s = 0;
    double l = 0;
    double a = 0;

    static HSLA zero() { return {0, 0, 0, 0}; }
    static HSLA black() { return {0, 0, 0, 1}; }
    static HSLA white() { return {0, 0, 1, 1}; }
    static HSLA clear() { return {0, 0, 0, 0}; }

    // "HSLA(h, s, l, a)".
    QString description() const;

    bool operator==(const HSLA&) const = default;
};

} // namespace corvane
