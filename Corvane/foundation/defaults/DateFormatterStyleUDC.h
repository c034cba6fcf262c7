#pragma once

#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/DateFormatterStyle.h"

#include <optional>
#include <string>

namespace corvane {

// A date formatter style, stored as its raw value. Any stored number reads as
// a style, also one that names no known style. A missing value written removes
// the entry.
struct DateFormatterStyleUDC {
    using CodableType = platform::DateFormatterStyle;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
