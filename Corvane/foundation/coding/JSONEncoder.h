#pragma once

#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"

#include <QtCore/QByteArray>
#include <QtCore/QFlags>

namespace corvane {

// Encodes a coded value as UTF-8 JSON data. Throws EncodingError for a value
// JSON cannot hold (a non-finite real).
class JSONEncoder {
public:
    enum OutputFormattingOption { prettyPrinted = 1, sortedKeys = 2 };
    Q_DECLARE_FLAGS(OutputFormatting, OutputFormattingOption)

    JSONEncoder() = default;
    explicit JSONEncoder(OutputFormatting formatting) : outputFormatting(formatting) {}

    OutputFormatting outputFormatting;

    template <typename T>
    QByteArray encode(const T& value) const
    {
        return serialize(JsonCoding<T>::encode(value, {}));
    }

    // A dictionary keyed by an enumeration with string raw values, as a JSON
    // object whose member names are the raw values.
    template <Dictionary D>
    QByteArray encodeRawKeyedDict(const D& dictionary) const
    {
        return encode(coding::keyedByRawValues(dictionary));
    }

    QByteArray serialize(const Json& json) const;
};

} // namespace corvane

// At file scope: declared in the namespace, the operators would hide those of
// every other flag type from code in it.
Q_DECLARE_OPERATORS_FOR_FLAGS(corvane::JSONEncoder::OutputFormatting)
