#include "Corvane/foundation/defaults/ImageExportFormatUDC.h"

#include "Corvane/foundation/defaults/EnumIntUDC.h"

namespace corvane {

std::optional<ImageExportFormatUDC::CodableType> ImageExportFormatUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // Only a stored number names a format; the integer reading would take a numeric string too.
    const auto object = store.objectForKey(name);
    if (!object || !object->isNumber())
        return std::nullopt;
    return EnumIntUDC<ImageExportFormat>().decode(store, name);
}

void ImageExportFormatUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    EnumIntUDC<ImageExportFormat>().encode(value, store, name);
}

} // namespace corvane
