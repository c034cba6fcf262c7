/*
 * Reads and writes a 32-bit real through the store's own float calls, after a separate test for
 * presence.
 */
#include "Corvane/foundation/defaults/FloatUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<FloatUDC::CodableType> FloatUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // A stored 0 passes this test and reads as 0, not as none.
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.floatForKey(name);
}

void FloatUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setFloat(name, *value);
}

} // namespace corvane
