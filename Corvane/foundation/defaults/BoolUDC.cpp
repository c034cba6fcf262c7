/*
 * Reads and writes a Boolean entry, keeping a missing entry distinct from a stored false.
 */
#include "Corvane/foundation/defaults/BoolUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<BoolUDC::CodableType> BoolUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // The Boolean read alone could not report a missing entry, so presence is tested first.
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.boolForKey(name);
}

void BoolUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setBool(name, *value);
}

} // namespace corvane
