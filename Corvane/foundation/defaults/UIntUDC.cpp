/*
 * Converts between an optional unsigned 64-bit number and its stored entry, trying the unsigned
 * form before the signed reading.
 */
#include "Corvane/foundation/defaults/UIntUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<UIntUDC::CodableType> UIntUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto object = store.objectForKey(name);
    if (!object)
        return std::nullopt;
    if (const auto* value = object->unsignedInteger())
        return *value;
    // An entry that yields no unsigned integer is read as signed; -5 becomes 0, where the cast
    // alone would wrap to 18446744073709551611.
    const std::int64_t value = store.integerForKey(name);
    return value < 0 ? 0 : static_cast<std::uint64_t>(value);
}

void UIntUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, static_cast<unsigned long long>(*value));
}

} // namespace corvane
