#include "Corvane/foundation/defaults/IntUDC.h"

namespace corvane {

std::optional<IntUDC::CodableType> IntUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    if (!store.objectForKey(name))
        return std::nullopt;
    return store.integerForKey(name);
}

void IntUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setInteger(name, *value);
}

} // namespace corvane
