/*
 * Reads and writes a list of strings, turning each one into a stored value on the way out.
 */
#include "Corvane/foundation/defaults/StringArrayUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<StringArrayUDC::CodableType> StringArrayUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.stringArrayForKey(name);
}

void StringArrayUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    // An empty list is still a value: it is stored as an empty array, not removed.
    store.setObject(name, platform::PropertyListValue::Array(value->begin(), value->end()));
}

} // namespace corvane
