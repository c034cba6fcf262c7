#pragma once

#include "Corvane/foundation/defaults/UserDefaultsCoder.h"
#include "Corvane/foundation/coding/JSONDecodingAttempt.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/UserDefaults.h"

#include <optional>
#include <string>

namespace corvane {

// Any coded value, stored as JSON data. Data that is missing, of another kind
// or does not decode reads as none and is left as it is. A missing value, or
// one that cannot be encoded, removes the entry.
template <typename T>
struct JSONCodableUDC {
    using CodableType = T;

    std::optional<T> decode(platform::UserDefaults& store, const std::string& name) const
    {
        const auto data = store.dataForKey(name);
        if (!data)
            return std::nullopt;
        return decodeJSONOrNone<T>(*data);
    }

    void encode(const std::optional<T>& value, platform::UserDefaults& store, const std::string& name) const
    {
        std::optional<QByteArray> data;
        if (value) {
            try {
                data = JSONEncoder().encode(*value);
            } catch (const EncodingError&) {
            }
        }
        if (!udc::removedForNone(data, store, name))
            store.setObject(name, std::move(*data));
    }
};

} // namespace corvane
