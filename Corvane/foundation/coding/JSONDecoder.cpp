#include "Corvane/foundation/coding/JSONDecoder.h"

namespace corvane {

Json JSONDecoder::parse(const QByteArray& data)
{
    Json json = Json::parse(data.begin(), data.end(), nullptr, false);
    if (json.is_discarded())
        throw DecodingError::dataCorrupted({}, "The given data was not valid JSON.");
    return json;
}

} // namespace corvane
