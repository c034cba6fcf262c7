/*
 * Reads and writes one date entry; only a stored date is given back, with no conversion from text
 * or numbers.
 */
#include "Corvane/foundation/defaults/DateUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<DateUDC::CodableType> DateUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto object = store.objectForKey(name);
    if (!object || !object->date())
        return std::nullopt;
    return *object->date();
}

void DateUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // True means the entry was removed, so the dereference below always has a value.
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, *value);
}

} // namespace corvane
