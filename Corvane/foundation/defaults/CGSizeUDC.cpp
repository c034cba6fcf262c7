/*
 * Converts a size to and from a dictionary of two numbers, reading through the shared number
 * reader.
 */
#include "Corvane/foundation/defaults/CGSizeUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include "Corvane/foundation/defaults/StoredNumbers.h"

namespace corvane {

std::optional<CGSizeUDC::CodableType> CGSizeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // Width comes first because index 0 becomes the width below; both names must stay equal to the
    // ones encode writes.
    const auto numbers = readStoredNumbers<2>(store, name, {"width", "height"});
    if (!numbers)
        return std::nullopt;
    return platform::Size{(*numbers)[0], (*numbers)[1]};
}

void CGSizeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, platform::PropertyListValue::Dictionary{{"width", value->width}, {"height", value->height}});
}

} // namespace corvane
