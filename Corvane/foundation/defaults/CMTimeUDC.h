#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/media/MediaTime.h"

#include <optional>
#include <string>

namespace corvane {

// A media time, stored as its seconds (a real). Never reads as none: a missing
// entry is a zero time. Times read back at timescale 1,000,000. A missing value
// written removes the entry, so no stale time is left behind.
struct CMTimeUDC {
    using CodableType = platform::MediaTime;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
