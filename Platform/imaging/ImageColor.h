#pragma once

namespace platform {

// A colour for image recipes: red, green, blue as stored (sRGB-encoded, not
// multiplied by alpha) and an alpha from 0 to 1.
struct ImageColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr ImageColor black() { return {0, 0, 0, 1}; }
    static constexpr ImageColor white() { return {1, 1, 1, 1}; }
    static constexpr ImageColor clear() { return {0, 0, 0, 0}; }

    bool operator==(const ImageColor&) const = default;
};

} // namespace platform
