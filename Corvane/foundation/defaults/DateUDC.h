#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QDateTime>

#include <optional>
#include <string>

namespace corvane {

// A date, kept to the millisecond; a stored value of another kind reads as none. A missing
// value written removes the entry.
struct DateUDC {
    using CodableType = QDateTime;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
