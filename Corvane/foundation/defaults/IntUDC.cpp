/*
 * Reads and writes an integer entry, with presence decided apart from the number read.
 */
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<IntUDC::CodableType> IntUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // integerForKey gives a plain number even for a missing entry, so absence has to be caught
    // here.
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.integerForKey(name);
}

void IntUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setInteger(name, *value);
}

} // namespace corvane
