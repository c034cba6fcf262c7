/*
 * Stores an optional export format as its integer raw value and turns a stored number back into a
 * format.
 */
#include "Corvane/foundation/ImageExportFormatUDC.h"

#include <cstdint>
#include <utility>

namespace corvane {

std::optional<ImageExportFormatUDC::CodableType> ImageExportFormatUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto object = store.objectForKey(name);
    if (!object || !object->isNumber())
        return std::nullopt;
    const std::int64_t raw = store.integerForKey(name);
    // Checked before the narrowing cast: 4294967297 would otherwise wrap to 1 and could pass for a
    // format nobody stored.
    if (!std::in_range<int>(raw))
        return std::nullopt;
    return ImageExportFormat::fromRawValue(static_cast<int>(raw));
}

void ImageExportFormatUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setInteger(name, value->rawValue());
}

} // namespace corvane
