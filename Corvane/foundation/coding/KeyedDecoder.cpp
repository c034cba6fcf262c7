/*
 * Admits only a JSON object to keyed decoding and extends the coding path for each member read.
 */
#include "Corvane/foundation/coding/KeyedDecoder.h"

namespace corvane {

KeyedDecoder::KeyedDecoder(const Json& object_, CodingPath codingPath) : object(object_), path(std::move(codingPath))
{
    // Tested first, since null would also fail is_object and be reported as typeMismatch.
    if (object.is_null())
        throw DecodingError::valueNotFound("Dictionary", path);
    if (!object.is_object())
        throw DecodingError::typeMismatch("Dictionary", object, path);
}

CodingPath KeyedDecoder::memberPath(const std::string& key) const
{
    CodingPath memberPath = path;
    memberPath.push_back(key);
    return memberPath;
}

} // namespace corvane
