#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QByteArray>

#include <optional>
#include <string>

namespace corvane {

// Bytes; a stored value of another kind reads as none. A missing value written removes the entry.
struct DataUDC {
    using CodableType = QByteArray;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const;
    void encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const;
};

} // namespace corvane
