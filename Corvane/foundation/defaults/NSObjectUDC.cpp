/*
 * Passes a stored object through unchanged in both directions, with no test of its kind.
 */
#include "Corvane/foundation/defaults/NSObjectUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<NSObjectUDC::CodableType> NSObjectUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.objectForKey(name);
}

void NSObjectUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // A missing value is dealt with here by removal, so setObject is only given a real object.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
