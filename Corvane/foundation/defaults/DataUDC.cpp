#include "Corvane/foundation/defaults/DataUDC.h"

namespace corvane {

std::optional<DataUDC::CodableType> DataUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.dataForKey(name);
}

void DataUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, *value);
}

} // namespace corvane
