#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A list of cases of an enumeration with string raw values, stored as an
// array of raw values. Strings that name no case are skipped; a stored value
// that is not an array of strings reads as none. A missing value written
// removes the entry.
template <StringRawRepresentable T>
struct EnumStringArrayUDC {
    using CodableType = std::vector<T>;

    std::optional<CodableType> decode(platform::UserDefaults& store, const std::string& name) const
    {
        const auto raws = store.stringArrayForKey(name);
        if (!raws)
            return std::nullopt;
        CodableType values;
        for (const auto& raw : *raws) {
            if (const std::optional<T> value = T::fromRawValue(raw))
                values.push_back(*value);
        }
        return values;
    }

    void encode(const std::optional<CodableType>& values, platform::UserDefaults& store, const std::string& name) const
    {
        if (udc::removedForNone(values, store, name))
            return;
        platform::PropertyListValue::Array raws;
        raws.reserve(values->size());
        for (const auto& value : *values)
            raws.emplace_back(value.rawValue());
        store.setObject(name, std::move(raws));
    }
};

} // namespace corvane
