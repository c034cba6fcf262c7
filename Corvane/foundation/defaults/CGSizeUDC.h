#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/Size.h"

#include <optional>
#include <string>

namespace corvane {

// A size, stored as the dictionary {"width": w, "height": h}; both must be
// numbers. A missing value written removes the entry.
struct CGSizeUDC {
    using CodableType = platform::Size;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
