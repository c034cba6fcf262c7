#pragma once

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/coding/JSONDecoderError.h"
#include "Corvane/foundation/coding/JsonCoding.h"

#include <QtCore/QByteArray>

namespace corvane {

// Decodes a coded value from UTF-8 JSON data. Throws DecodingError
// (dataCorrupted when the data is not JSON at all, or nests deeper than
// platform::JsonParser allows, before any tree of it is built).
class JSONDecoder {
public:
    template <typename T>
    T decode(const QByteArray& data) const
    {
        return JsonCoding<T>::decode(parse(data), {});
    }

    // The whole data as coding::decodeRawKeyedDictionary reads it; an unknown
    // name throws JSONDecoderError.
    template <Dictionary D>
    D decodeRawKeyDict(const QByteArray& data) const
    {
        return coding::decodeRawKeyedDictionary<JSONDecoderError, D>(parse(data), {});
    }

    // The parsed data; throws dataCorrupted when it is not JSON or nests too deeply.
    static Json parse(const QByteArray& data);
};

} // namespace corvane
