/*
 * Reads and writes a real number, keeping a missing entry apart from a stored 0.
 */
#include "Corvane/foundation/defaults/DoubleUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<DoubleUDC::CodableType> DoubleUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // Checked first so that a missing entry gives none, whatever the conversion would return for
    // it.
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.doubleForKey(name);
}

void DoubleUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setDouble(name, *value);
}

} // namespace corvane
