#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QString>

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A list of strings; a stored value of any other shape reads as none. A missing value written
// removes the entry.
struct StringArrayUDC {
    using CodableType = std::vector<QString>;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
