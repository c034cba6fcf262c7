#include "Corvane/foundation/defaults/DictUDC.h"

namespace corvane {

std::optional<DictUDC::CodableType> DictUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.dictionaryForKey(name);
}

void DictUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, *value);
}

} // namespace corvane
