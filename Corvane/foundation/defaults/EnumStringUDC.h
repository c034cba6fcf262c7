#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// An enumeration with string raw values, stored as its raw value. A string
// that names no case reads as none. A missing value written removes the entry.
template <StringRawRepresentable T>
struct EnumStringUDC {
    using CodableType = T;

    std::optional<T> decode(platform::UserDefaults& store, const std::string& name) const
    {
        const auto raw = store.stringForKey(name);
        if (!raw)
            return std::nullopt;
        return T::fromRawValue(*raw);
    }

    void encode(const std::optional<T>& value, platform::UserDefaults& store, const std::string& name) const
    {
        if (!udc::removedForNone(value, store, name))
            store.setObject(name, value->rawValue());
    }
};

} // namespace corvane
