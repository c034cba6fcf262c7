#include "Corvane/foundation/defaults/NSObjectUDC.h"

namespace corvane {

std::optional<NSObjectUDC::CodableType> NSObjectUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.objectForKey(name);
}

void NSObjectUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, *value);
}

} // namespace corvane
