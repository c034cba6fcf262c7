#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Platform/foundation/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// An unsigned 64-bit integer, read like IntUDC; a stored negative number reads 0. A missing
// value written removes the entry.
struct UIntUDC {
    using CodableType = std::uint64_t;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
