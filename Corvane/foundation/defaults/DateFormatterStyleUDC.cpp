/*
 * Stores a date formatter style as its unsigned raw number and reads back any number, without
 * checking that it names a known style.
 */
#include "Corvane/foundation/defaults/DateFormatterStyleUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include <cstdint>

namespace corvane {

std::optional<DateFormatterStyleUDC::CodableType> DateFormatterStyleUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto object = store.objectForKey(name);
    // Tested before the integer read below, so that a missing entry or text gives none and not a
    // style made from a converted value.
    if (!object || !object->isNumber())
        return std::nullopt;
    // Tried first, because a raw value above the signed 64-bit maximum would not fit the signed
    // read below. That read turns -1 into 18,446,744,073,709,551,615.
    if (const auto* raw = object->unsignedInteger())
        return platform::DateFormatterStyle{*raw};
    // Like an unsigned read of a signed number, a negative value wraps around.
    return platform::DateFormatterStyle{static_cast<std::uint64_t>(store.integerForKey(name))};
}

void DateFormatterStyleUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, static_cast<unsigned long long>(value->rawValue));
}

} // namespace corvane
