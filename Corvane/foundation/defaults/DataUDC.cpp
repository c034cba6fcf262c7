/*
 * Passes byte arrays to and from the defaults without converting them.
 */
#include "Corvane/foundation/defaults/DataUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<DataUDC::CodableType> DataUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.dataForKey(name);
}

void DataUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // Once this check has passed, a value is present and can be dereferenced below.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
