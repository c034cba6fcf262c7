#pragma once

#include <QtCore/QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// A still-image format frames are exported in. Stored by its raw value, files
// named with its path extension, shown by its display name.
//
// A class around a plain enumeration so a format reads like an enum
// (`ImageExportFormat::png`, `switch (format)`) and still carries its
// operations (`format.rawValue()`, `ImageExportFormat::fromRawValue(2)`).
class ImageExportFormat {
public:
    enum Case : int { png = 1, jpg = 2, tiff = 3, heic = 4 };

    constexpr ImageExportFormat(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static std::optional<ImageExportFormat> fromRawValue(int rawValue);
    // Case-insensitive: "png"; "jpg", "jpeg"; "tiff", "tif"; "heic", "heif".
    static std::optional<ImageExportFormat> fromPathExtension(const QString& pathExtension);
    static constexpr std::array<Case, 4> allCases() { return {png, jpg, tiff, heic}; }

    // The extension written after the file name, without the dot.
    QString pathExtension() const;
    // The lower-case name shown to the user ("jpeg" for jpg, "heif" for heic).
    QString displayName() const;
    // The uniform type identifier of the format ("public.png", ...).
    QString cgType() const;

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::ImageExportFormat> {
    std::size_t operator()(corvane::ImageExportFormat format) const noexcept
    {
        return std::hash<int>{}(format.rawValue());
    }
};
