/*
 * Converts a point to and from a dictionary of two numbers, reading through the shared number
 * reader.
 */
#include "Corvane/foundation/defaults/CGPointUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include "Corvane/foundation/defaults/StoredNumbers.h"

namespace corvane {

std::optional<CGPointUDC::CodableType> CGPointUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // The order of these names fixes the indexes used below, and the names must match those encode
    // writes, or stored points read as none.
    const auto numbers = readStoredNumbers<2>(store, name, {"x", "y"});
    if (!numbers)
        return std::nullopt;
    return platform::Point{(*numbers)[0], (*numbers)[1]};
}

void CGPointUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, platform::PropertyListValue::Dictionary{{"x", value->x}, {"y", value->y}});
}

} // namespace corvane
