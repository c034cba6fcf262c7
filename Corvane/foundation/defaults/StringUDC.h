#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QString>

#include <optional>
#include <string>

namespace corvane {

// A string; a stored number reads as its decimal text, anything else as none. A missing value
// written removes the entry.
struct StringUDC {
    using CodableType = QString;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
