/*
 * Passes a whole dictionary between its entry and the caller, leaving the kind check to the
 * store's dictionary reading.
 */
#include "Corvane/foundation/defaults/DictUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<DictUDC::CodableType> DictUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.dictionaryForKey(name);
}

void DictUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Must come first: setObject below dereferences the value.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
