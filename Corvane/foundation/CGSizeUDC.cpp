/*
 * Stores an optional size as a dictionary of two numbers and reads it back, with an absent entry
 * meaning none. The key names are shared by encode and decode and have to stay equal.
 */
#include "Corvane/foundation/CGSizeUDC.h"

namespace corvane {

namespace {

// The number under `key` of a stored dictionary; none when it is missing or no number.
std::optional<double> number(const platform::PropertyListValue::Dictionary& dictionary, const char* key)
{
    const auto found = dictionary.find(QLatin1String(key));
    if (found == dictionary.end())
        return std::nullopt;
    return found->second.numberAsReal();
}

} // namespace

std::optional<CGSizeUDC::CodableType> CGSizeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto dictionary = store.dictionaryForKey(name);
    if (!dictionary)
        return std::nullopt;
    const auto width = number(*dictionary, "width");
    const auto height = number(*dictionary, "height");
    // Both numbers are required: a width of 20 without a height gives none. A stored 0 is a number
    // and passes, since the test is for presence, not for value.
    if (!width || !height)
        return std::nullopt;
    return platform::Size{*width, *height};
}

void CGSizeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, platform::PropertyListValue::Dictionary{{"width", value->width}, {"height", value->height}});
}

} // namespace corvane
