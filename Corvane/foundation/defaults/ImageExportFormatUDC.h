#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Corvane/graphics/ImageExportFormat.h"

#include <optional>
#include <string>

namespace corvane {

// An image export format, stored as its raw value (1 png, 2 jpg, 3 tiff,
// 4 heic); any other stored number or value reads as none. A missing value
// written removes the entry.
struct ImageExportFormatUDC {
    using CodableType = ImageExportFormat;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
