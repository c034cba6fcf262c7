#pragma once

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONDecoderError.h"
#include "Corvane/foundation/coding/KeyedDecodingContainerError.h"

#include <QtCore/QByteArray>

#include <optional>

namespace corvane {

// The T in JSON data, or none on any error of decoding: data that is no JSON,
// a missing key, a value of another type, or a raw value that names no key of
// a raw-keyed dictionary at any depth. For the readers that never throw.
template <typename T>
std::optional<T> decodeJSONOrNone(const QByteArray& data)
{
    try {
        return JSONDecoder().decode<T>(data);
    } catch (const DecodingError&) {
    } catch (const KeyedDecodingContainerError&) {
    } catch (const JSONDecoderError&) {
    }
    return std::nullopt;
}

} // namespace corvane
