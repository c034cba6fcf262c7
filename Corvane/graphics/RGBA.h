#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace corvane {

// A colour of red, green, blue and alpha reals meant to lie in 0 ... 1, with
// the hexadecimal colour texts #rgb, #rgba, #rrggbb and #rrggbbaa.
struct RGBA {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    static RGBA zero() { return {0, 0, 0, 0}; }
    static RGBA black() { return {0, 0, 0, 1}; }
    static RGBA white() { return {1, 1, 1, 1}; }
    static RGBA clear() { return {0, 0, 0, 0}; }

    // "#" and 3, 4, 6 or 8 hexadecimal digits; white space around the text is
    // ignored. A wrong number of digits writes "Invalid hex string, number of
    // chars after '#' should be either 3, 4, 6 or 8" on standard output; any
    // other unreadable text gives nothing silently.
    static std::optional<RGBA> fromHexString(QStringView text);
    // Upper case; each component times 255, truncated; the alpha byte is left
    // out when alpha is exactly 1: "#FF8000", "#FF800080".
    QString hexString() const;
    // "RGBA(1.0, 0.5, 0.0, 1.0)".
    QString description() const;

    bool operator==(const RGBA&) const = default;
};

} // namespace corvane
