#pragma once

#include "Corvane/graphics/RenamedExifOrientation.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

struct ExifOrientationCases {
    enum Case : int {
        horizontal = 1,
        mirrorHorizontal = 2,
        rotate180 = 3,
        mirrorVertical = 4,
        mirrorHorizontalAndRotate270CW = 5,
        rotate90CW = 6,
        mirrorHorizontalAndRotate90CW = 7,
        rotate270CW = 8,
    };
    static constexpr std::array<platform::RawValueCase<Case>, 8> rawValues{{
        {horizontal, "horizontal"},
        {mirrorHorizontal, "mirrorHorizontal"},
        {rotate180, "rotate180"},
        {mirrorVertical, "mirrorVertical"},
        {mirrorHorizontalAndRotate270CW, "mirrorHorizontalAndRotate270CW"},
        {rotate90CW, "rotate90CW"},
        {mirrorHorizontalAndRotate90CW, "mirrorHorizontalAndRotate90CW"},
        {rotate270CW, "rotate270CW"},
    }};
};

// The eight EXIF orientations in EXIF order, each named by the change that
// turns the stored picture upright; the name is its raw value and its coded
// form. Same arithmetic as `RenamedExifOrientation`.
class ExifOrientation : public platform::StringEnumeration<ExifOrientation, ExifOrientationCases> {
public:
    using StringEnumeration::StringEnumeration;
    // The case of the same EXIF value.
    constexpr explicit ExifOrientation(RenamedExifOrientation renamed) : StringEnumeration(static_cast<Case>(renamed.rawValue())) {}

    ExifOrientation horizontalMirrored() const { return ExifOrientation(renamed().horizontalMirrored()); }
    ExifOrientation verticalMirrored() const { return ExifOrientation(renamed().verticalMirrored()); }
    ExifOrientation leftRotated() const { return ExifOrientation(renamed().leftRotated()); }
    ExifOrientation rightRotated() const { return ExifOrientation(renamed().rightRotated()); }

    void horizontalFlip() { *this = horizontalMirrored(); }
    void verticalFlip() { *this = verticalMirrored(); }
    void leftRotate() { *this = leftRotated(); }
    void rightRotate() { *this = rightRotated(); }

private:
    RenamedExifOrientation renamed() const { return *RenamedExifOrientation::fromRawValue(static_cast<Case>(*this)); }
};

} // namespace corvane
