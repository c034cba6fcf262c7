#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>
#include <utility>

namespace corvane {

// An enumeration with integer raw values, stored as its raw value. Read through
// the store's integer conversion, so a missing or non-numeric entry reads as
// the case with raw value 0 when there is one; a number that names no case
// reads as none. A missing value written removes the entry.
template <IntegerRawRepresentable T>
struct EnumIntUDC {
    using CodableType = T;
    using Raw = decltype(std::declval<const T&>().rawValue());

    std::optional<T> decode(platform::UserDefaults& store, const std::string& name) const
    {
        const auto raw = store.integerForKey(name);
        if (!std::in_range<Raw>(raw))
            return std::nullopt;
        return T::fromRawValue(static_cast<Raw>(raw));
    }

    void encode(const std::optional<T>& value, platform::UserDefaults& store, const std::string& name) const
    {
        if (!udc::removedForNone(value, store, name))
            store.setInteger(name, value->rawValue());
    }
};

} // namespace corvane
