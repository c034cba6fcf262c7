/*
 * Gives back a stored number in its original stored form instead of converting it to one C++ type.
 */
#include "Corvane/foundation/defaults/NSNumberUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<NSNumberUDC::CodableType> NSNumberUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    auto object = store.objectForKey(name);
    // Tests the kind without converting, so the string "5" reads as none here.
    if (!object || !object->isNumber())
        return std::nullopt;
    return object;
}

void NSNumberUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
