/*
 * Parses raw bytes into a JSON tree and turns a parser failure into dataCorrupted at the root, so
 * callers meet it as a DecodingError.
 */
#include "Corvane/foundation/coding/JSONDecoder.h"

#include "Platform/foundation/JsonParser.h"
#include "Platform/foundation/JsonParsingError.h"

namespace corvane {

Json JSONDecoder::parse(const QByteArray& data)
{
    try {
        return platform::JsonParser::parse(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    } catch (const platform::JsonParsingError& error) {
        throw DecodingError::dataCorrupted({}, error.what());
    }
}

} // namespace corvane
