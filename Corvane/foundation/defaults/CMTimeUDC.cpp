/*
 * Stores a media time as a real number of seconds and rebuilds it in millionths of a second.
 */
#include "Corvane/foundation/defaults/CMTimeUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<CMTimeUDC::CodableType> CMTimeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    // The original timescale is not kept: 1 over 2 comes back as 500,000 over 1,000,000, and 1/3 s
    // only to the nearest microsecond.
    return platform::MediaTime::makeWithSeconds(store.doubleForKey(name), 1'000'000);
}

void CMTimeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setDouble(name, value->seconds());
}

} // namespace corvane
