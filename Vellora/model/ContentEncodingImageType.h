/*
 * Defines the image types an export can be coded with. The file extension and the title both come
 * from the matching export format, so exportFormat() is the one mapping to extend for a new case.
 */
#pragma once

#include "Corvane/graphics/ImageExportFormat.h"
#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>
#include <string_view>

namespace vellora {

struct ContentEncodingImageTypeCases {
    enum Case { png, jpg, heic, tiff };
    static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{{{png, "png"}, {jpg, "jpg"}, {heic, "heic"}, {tiff, "tiff"}}};
    // Text for a raw value that matches no case.
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
// The file type of exported images.
class ContentEncodingImageType : public platform::StringEnumeration<ContentEncodingImageType, ContentEncodingImageTypeCases> {
public:
    using StringEnumeration::StringEnumeration;
    corvane::ImageExportFormat exportFormat() const;
    QString pathExtension() const { return exportFormat().pathExtension(); }
    QString title() const { return exportFormat().displayName().toUpper(); }
};

} // namespace vellora
