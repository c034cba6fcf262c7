#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// A 32-bit real. Any stored object reads through the store's real conversion; only a missing
// entry reads as none. A missing value written removes the entry.
struct FloatUDC {
    using CodableType = float;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
