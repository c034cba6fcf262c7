#pragma once

#include "Corvane/foundation/DecodingError.h"
#include "Corvane/foundation/DictionaryHelpers.h"
#include "Corvane/foundation/JSONDecoderError.h"
#include "Corvane/foundation/JsonCoding.h"

#include <QtCore/QByteArray>

#include <optional>
#include <type_traits>

namespace corvane {

// Decodes a coded value from UTF-8 JSON data. Throws DecodingError
// (dataCorrupted when the data is not JSON at all).
class JSONDecoder {
public:
    template <typename T>
    T decode(const QByteArray& data) const
    {
        return JsonCoding<T>::decode(parse(data), {});
    }

    // As KeyedDecoder::decodeRawKeyedDict on the whole data: a JSON object keyed
    // by raw values (an unknown name throws JSONDecoderError), else the
    // alternating [key, value, ...] form, whose error is the one thrown.
    template <Dictionary D>
    D decodeRawKeyDict(const QByteArray& data) const
    {
        using K = typename D::key_type;
        using Raw = std::remove_cvref_t<decltype(std::declval<const K&>().rawValue())>;
        const Json json = parse(data);
        std::optional<RebindDictionary<D, Raw, typename D::mapped_type>> byRawValue;
        try {
            byRawValue = JsonCoding<RebindDictionary<D, Raw, typename D::mapped_type>>::decode(json, {});
        } catch (const DecodingError&) {
            return JsonCoding<D>::decode(json, {});
        }
        const auto mapped = mapKeys(*byRawValue, [](const Raw& raw) {
            const std::optional<K> key = K::fromRawValue(raw);
            if (!key)
                throw JSONDecoderError(JSONDecoderError::Code::unexpectedRawRepresentableKeyValue);
            return *key;
        });
        return D(mapped.begin(), mapped.end());
    }

    // The parsed data; throws dataCorrupted when it is not JSON.
    static Json parse(const QByteArray& data);
};

} // namespace corvane
