/*
 * Maps the coded image type to the export format of the graphics library.
 */
#include "Vellora/model/ContentEncodingImageType.h"

namespace vellora {

corvane::ImageExportFormat ContentEncodingImageType::exportFormat() const
{
    switch (*this) {
    case png: return corvane::ImageExportFormat::png;
    case jpg: return corvane::ImageExportFormat::jpg;
    case heic: return corvane::ImageExportFormat::heic;
    case tiff: return corvane::ImageExportFormat::tiff;
    }
    // Reached only by a value outside the four cases.
    return corvane::ImageExportFormat::jpg;
}

} // namespace vellora
