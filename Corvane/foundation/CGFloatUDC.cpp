/*
 * Reads and writes an optional double under a name in the defaults store, with none standing for
 * an absent entry in both directions, so decode tests for the entry before reading it.
 */
#include "Corvane/foundation/CGFloatUDC.h"

namespace corvane {

std::optional<CGFloatUDC::CodableType> CGFloatUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.doubleForKey(name);
}

void CGFloatUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setDouble(name, *value);
}

} // namespace corvane
