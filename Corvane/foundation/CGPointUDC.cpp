/*
 * Stores an optional point as a dictionary of two numbers and reads it back. The keys written by
 * encode are the ones decode looks up, so they must change together or stored points are lost.
 */
#include "Corvane/foundation/CGPointUDC.h"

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

std::optional<CGPointUDC::CodableType> CGPointUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto dictionary = store.dictionaryForKey(name);
    if (!dictionary)
        return std::nullopt;
    const auto x = number(*dictionary, "x");
    const auto y = number(*dictionary, "y");
    // Half a point is no point: an entry with x 3 but no y, or a y that is no number, gives none
    // rather than a guessed 0.
    if (!x || !y)
        return std::nullopt;
    return platform::Point{*x, *y};
}

void CGPointUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (!value) {
        store.removeObjectForKey(name);
        return;
    }
    store.setObject(name, platform::PropertyListValue::Dictionary{{"x", value->x}, {"y", value->y}});
}

} // namespace corvane
