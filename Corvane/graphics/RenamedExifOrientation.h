#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// The eight EXIF orientations by their EXIF value, 1 to 8, under the names of
// the picture's upright direction. Mirroring and turning give the orientation
// of the picture after that change.
class RenamedExifOrientation {
public:
    enum Case : int {
        up = 1,
        upMirrored = 2,
        down = 3,
        downMirrored = 4,
        leftMirrored = 5,
        left = 6,
        rightMirrored = 7,
        right = 8,
    };

    constexpr RenamedExifOrientation(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static std::optional<RenamedExifOrientation> fromRawValue(int rawValue);
    static constexpr std::array<Case, 8> allCases()
    {
        return {up, upMirrored, down, downMirrored, leftMirrored, left, rightMirrored, right};
    }

    RenamedExifOrientation horizontalMirrored() const;
    RenamedExifOrientation verticalMirrored() const;
    RenamedExifOrientation leftRotated() const;
    RenamedExifOrientation rightRotated() const;

    void horizontalFlip() { *this = horizontalMirrored(); }
    void verticalFlip() { *this = verticalMirrored(); }
    void leftRotate() { *this = leftRotated(); }
    void rightRotate() { *this = rightRotated(); }

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::RenamedExifOrientation> {
    std::size_t operator()(corvane::RenamedExifOrientation orientation) const noexcept
    {
        return std::hash<int>{}(orientation.rawValue());
    }
};
