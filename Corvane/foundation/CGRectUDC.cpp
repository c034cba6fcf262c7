/*
 * Stores an optional rectangle as one flat dictionary of four numbers, origin and size side by
 * side, and rebuilds it from them. Both directions must use the same four keys.
 */
#include "Corvane/foundation/CGRectUDC.h"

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

std::optional<CGRectUDC::CodableType> CGRectUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto dictionary = store.dictionaryForKey(name);
    if (!dictionary)
        return std::nullopt;
    const auto x = number(*dictionary, "x");
    const auto y = number(*dictionary, "y");
    const auto width = number(*dictionary, "width");
    const auto height = number(*dictionary, "height");
    // One missing or non-numeric part discards the whole entry, so a caller gets a complete
    // rectangle or none.
    if (!x || !y || !width || !height)
        return std::nullopt;
    return platform::Rect(*x, *y, *width, *height);
}

void CGRectUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    // The standardized form is what gets stored, so a rectangle that differs from its standardized
    // form reads back as that form, not as it was passed in.
    const auto rect = value->standardized();
    store.setObject(name,
        platform::PropertyListValue::Dictionary{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}});
}

} // namespace corvane
