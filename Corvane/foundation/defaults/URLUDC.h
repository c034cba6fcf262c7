#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QUrl>

#include <optional>
#include <string>

namespace corvane {

// A URL, through the store's own URL reading (a stored absolute path reads as a file URL) and
// writing. A missing value written removes the entry.
struct URLUDC {
    using CodableType = QUrl;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
