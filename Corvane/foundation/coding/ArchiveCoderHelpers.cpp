/*
 * Reads a string or an array back from the archive, treating a missing object and one of another
 * kind alike, so a caller cannot tell the two apart.
 */
#include "Corvane/foundation/coding/ArchiveCoderHelpers.h"

namespace corvane {

std::optional<QString> ArchiveCoderHelpers::decodeString(const std::string& key) const
{
    const auto object = archive->decodeObject(key);
    if (!object || !object->string())
        return std::nullopt;
    return *object->string();
}

std::optional<platform::PropertyListValue::Array> ArchiveCoderHelpers::decodeNSArray(const std::string& key) const
{
    const auto object = archive->decodeObject(key);
    if (!object || !object->array())
        return std::nullopt;
    return *object->array();
}

} // namespace corvane
