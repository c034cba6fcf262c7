/*
 * Passes a bundle version through the defaults as text, using the version's own parser and writer.
 */
#include "Corvane/foundation/defaults/BundleVersionUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<BundleVersionUDC::CodableType> BundleVersionUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto text = store.stringForKey(name);
    if (!text)
        return std::nullopt;
    // Damaged text is not none: "abc" reads as 0.0.0, and "1.2" reads as 1.2.0 and would be
    // written back as "1.2.0".
    return BundleVersion::fromString(*text);
}

void BundleVersionUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, value->rawValue());
}

} // namespace corvane
