/*
 * Hands a URL to and from the store's own URL accessors, with no conversion here.
 */
#include "Corvane/foundation/defaults/URLUDC.h"

namespace corvane {

std::optional<URLUDC::CodableType> URLUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    return store.urlForKey(name);
}

void URLUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    // None goes through setURL as well, not through udc::removedForNone.
    if (!value) {
        store.setURL(name, std::nullopt);
        return;
    }
    store.setURL(name, *value);
}

} // namespace corvane
