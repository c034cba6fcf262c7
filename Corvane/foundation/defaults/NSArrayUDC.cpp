/*
 * Passes an array entry through as the store gives it, without checking or converting the
 * elements.
 */
#include "Corvane/foundation/defaults/NSArrayUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<NSArrayUDC::CodableType> NSArrayUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.arrayForKey(name);
}

void NSArrayUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Ends the call for a missing value, which the dereference below could not take.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
