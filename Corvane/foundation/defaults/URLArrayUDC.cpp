/*
 * Stores a list of URLs as an array of fully encoded strings and parses it back in the same order,
 * all or nothing.
 */
#include "Corvane/foundation/defaults/URLArrayUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

namespace corvane {

std::optional<URLArrayUDC::CodableType> URLArrayUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto strings = store.stringArrayForKey(name);
    if (!strings)
        return std::nullopt;
    std::vector<QUrl> urls;
    urls.reserve(strings->size());
    for (const auto& text : *strings) {
        QUrl url(text, QUrl::StrictMode);
        // One bad string discards the whole list, so a caller never gets a shortened one. With no
        // strings the loop is skipped and the result is an empty list, not none.
        if (text.isEmpty() || !url.isValid())
            return std::nullopt;
        urls.push_back(std::move(url));
    }
    return urls;
}

void URLArrayUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    platform::PropertyListValue::Array strings;
    strings.reserve(value->size());
    for (const auto& url : *value)
        strings.emplace_back(url.toString(QUrl::FullyEncoded));
    store.setObject(name, std::move(strings));
}

} // namespace corvane
