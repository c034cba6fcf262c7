#pragma once

namespace corvane {

struct RGB;

// Analogue YUV (BT.601) of unit RGB.
struct YUV {
    double y = 0;
    double u = 0;
    double v = 0;

    static YUV fromRGB(const RGB& rgb);

    RGB rgb() const;

    bool operator==(const YUV&) const = default;
};

} // namespace corvane
