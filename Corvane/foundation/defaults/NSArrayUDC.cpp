#include "Corvane/foundation/defaults/NSArrayUDC.h"

namespace corvane {

std::optional<NSArrayUDC::CodableType> NSArrayUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.arrayForKey(name);
}

void NSArrayUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, *value);
}

} // namespace corvane
