#pragma once

#include <QtCore/QString>

namespace corvane {

// A colour of cyan, magenta, yellow, black and alpha reals meant to lie in 0 ... 1.
struct CMYKA {
    double c = 0;
    double m = 0;
    double y = 0;
    double k = 0;
    double a = 0;

    static CMYKA zero() { return {0, 0, 0, 0, 0}; }
    static CMYKA black() { return {0, 0, 0, 1, 1}; }
    static CMYKA white() { return {0, 0, 0, 0, 1}; }
    // Black with alpha 0, unlike zero.
    static CMYKA clear() { return {0, 0, 0, 1, 0}; }

    // "CMYKA(c, m, y, k, a)".
    QString description() const;

    bool operator==(const CMYKA&) const = default;
};

} // namespace corvane
