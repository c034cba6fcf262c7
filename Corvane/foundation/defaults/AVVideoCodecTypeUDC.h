#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/media/VideoCodecType.h"

#include <optional>
#include <string>

namespace corvane {

// A video codec type, stored as its four-character code string, read back
// without checking it. A missing value written removes the entry.
struct AVVideoCodecTypeUDC {
    using CodableType = platform::VideoCodecType;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
