#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QUrl>

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A list of URLs stored as their absolute strings. The whole list reads as none when any
// string is no valid URL. A missing value written removes the entry.
struct URLArrayUDC {
    using CodableType = std::vector<QUrl>;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
