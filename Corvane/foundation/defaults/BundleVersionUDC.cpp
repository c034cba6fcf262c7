#include "Corvane/foundation/defaults/BundleVersionUDC.h"

namespace corvane {

std::optional<BundleVersionUDC::CodableType> BundleVersionUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto text = store.stringForKey(name);
    if (!text)
        return std::nullopt;
    return BundleVersion::fromString(*text);
}

void BundleVersionUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, value->rawValue());
}

} // namespace corvane
