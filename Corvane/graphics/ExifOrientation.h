#pragma once

#include "Corvane/graphics/RenamedExifOrientation.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// The eight EXIF orientations in EXIF order, each named by the change that
// turns the stored picture upright; the name is its raw value and its coded
// form. Same arithmetic as `RenamedExifOrientation`.
class ExifOrientation {
public:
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

    constexpr ExifOrientation(Case value) : value_(value) {}
    // The case of the same EXIF value.
    constexpr explicit ExifOrientation(RenamedExifOrientation renamed) : value_(static_cast<Case>(renamed.rawValue())) {}
    constexpr operator Case() const { return value_; }

    QString rawValue() const;
    // Exact, case-sensitive match with a case name.
    static std::optional<ExifOrientation> fromRawValue(const QString& rawValue);
    static constexpr std::array<Case, 8> allCases()
    {
        return {horizontal,
                mirrorHorizontal,
                rotate180,
                mirrorVertical,
                mirrorHorizontalAndRotate270CW,
                rotate90CW,
                mirrorHorizontalAndRotate90CW,
                rotate270CW};
    }

    ExifOrientation horizontalMirrored() const { return ExifOrientation(renamed().horizontalMirrored()); }
    ExifOrientation verticalMirrored() const { return ExifOrientation(renamed().verticalMirrored()); }
    ExifOrientation leftRotated() const { return ExifOrientation(renamed().leftRotated()); }
    ExifOrientation rightRotated() const { return ExifOrientation(renamed().rightRotated()); }

    void horizontalFlip() { *this = horizontalMirrored(); }
    void verticalFlip() { *this = verticalMirrored(); }
    void leftRotate() { *this = leftRotated(); }
    void rightRotate() { *this = rightRotated(); }

private:
    RenamedExifOrientation renamed() const { return *RenamedExifOrientation::fromRawValue(value_); }

    Case value_;
};

} // namespace corvane

// Hashed by the raw string, as it compares.
template <>
struct std::hash<corvane::ExifOrientation> {
    std::size_t operator()(corvane::ExifOrientation orientation) const noexcept
    {
        return qHash(orientation.rawValue());
    }
};
