#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/media/FileType.h"

#include <optional>
#include <string>

namespace corvane {

// A media file type, stored as its identifier string. Only the file types the
// media layer knows read back; any other string reads as none, so a damaged
// entry cannot reach code that requires a known type. A missing value written
// removes the entry.
struct AVFileTypeUDC {
    using CodableType = platform::FileType;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
