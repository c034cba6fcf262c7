#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/media/MediaTimeRange.h"

#include <optional>
#include <string>

namespace corvane {

// A media time range, stored exactly: the dictionary {"start", "duration"},
// each a dictionary {"value", "timescale", "flags"} of integers. Reads as none
// when any part is missing or out of its type's range. A missing value written
// removes the entry.
struct CMTimeRangeUDC {
    using CodableType = platform::MediaTimeRange;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
