/*
 * Converts a rectangle to and from a dictionary of four numbers, normalising it only on the way
 * in.
 */
#include "Corvane/foundation/defaults/CGRectUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include "Corvane/foundation/defaults/StoredNumbers.h"

namespace corvane {

std::optional<CGRectUDC::CodableType> CGRectUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // The names follow the order of the Rect arguments below; reordering one without the other
    // would mix up origin and extents.
    const auto numbers = readStoredNumbers<4>(store, name, {"x", "y", "width", "height"});
    if (!numbers)
        return std::nullopt;
    return platform::Rect((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
}

void CGRectUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    // Origin (10, 10) with size -4 by 6 is stored as origin (6, 10) with size 4 by 6.
    const auto rect = value->standardized();
    store.setObject(name,
        platform::PropertyListValue::Dictionary{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}});
}

} // namespace corvane
