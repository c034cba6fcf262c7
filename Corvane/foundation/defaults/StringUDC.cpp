/*
 * Reads and writes a string entry, relying on the store's string reading for any conversion.
 */
#include "Corvane/foundation/defaults/StringUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<StringUDC::CodableType> StringUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.stringForKey(name);
}

void StringUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Only a missing value stops here; an empty string goes on to be stored.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
