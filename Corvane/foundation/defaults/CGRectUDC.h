#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/Rect.h"

#include <optional>
#include <string>

namespace corvane {

// A rectangle, stored as the dictionary {"x", "y", "width", "height"}, all
// numbers. It is stored standardised (non-negative extents, the origin moved
// to the smallest corner), so a rectangle with a negative width reads back as
// the same area. A missing value written removes the entry.
struct CGRectUDC {
    using CodableType = platform::Rect;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
