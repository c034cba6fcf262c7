/*
 * Stores a media time range as nested dictionaries of integers, so no time passes through a
 * floating-point value. Reading goes from the outer dictionary to its two times and then to their
 * integer fields, and a failure at any level makes the whole range none. Writing builds the same
 * structure, so the key names on both sides have to agree.
 */
#include "Corvane/foundation/defaults/CMTimeRangeUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include <cstdint>
#include <utility>

namespace corvane {

namespace {

// None covers both a missing key and a value that is not an integer, so callers need a single
// check.
std::optional<std::int64_t> integer(const platform::PropertyListValue::Dictionary& dictionary, const char* key)
{
    const auto found = dictionary.find(QLatin1String(key));
    if (found == dictionary.end() || !found->second.integer())
        return std::nullopt;
    return *found->second.integer();
}

std::optional<platform::MediaTime> decodeTime(const platform::PropertyListValue::Dictionary& range, const char* key)
{
    const auto found = range.find(QLatin1String(key));
    if (found == range.end() || !found->second.dictionary())
        return std::nullopt;
    const auto& time = *found->second.dictionary();
    const auto value = integer(time, "value");
    const auto timescale = integer(time, "timescale");
    const auto flags = integer(time, "flags");
    // The ranges are checked before narrowing: a timescale of 3,000,000,000 exceeds the 32-bit
    // maximum of 2,147,483,647 and gives none instead of wrapping to a negative number.
    if (!value || !timescale || !flags || !std::in_range<std::int32_t>(*timescale) || !std::in_range<std::uint32_t>(*flags))
        return std::nullopt;
    return platform::MediaTime{*value, static_cast<std::int32_t>(*timescale), static_cast<std::uint32_t>(*flags)};
}

// Value and timescale stay separate, so 1/3 s is kept exactly as 1 over 3. The unsigned flags are
// widened to a signed 64-bit integer, where even the highest flag bit stays positive and passes
// the range check on reading.
platform::PropertyListValue encodeTime(const platform::MediaTime& time)
{
    return platform::PropertyListValue::Dictionary{
        {"value", static_cast<long long>(time.value)}, {"timescale", time.timescale}, {"flags", static_cast<long long>(time.flags)}};
}

} // namespace

std::optional<CMTimeRangeUDC::CodableType> CMTimeRangeUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto range = store.dictionaryForKey(name);
    if (!range)
        return std::nullopt;
    const auto start = decodeTime(*range, "start");
    const auto duration = decodeTime(*range, "duration");
    // A range with only one readable time is dropped whole, not completed with a default.
    if (!start || !duration)
        return std::nullopt;
    return platform::MediaTimeRange{*start, *duration};
}

void CMTimeRangeUDC::encode(const std::optional<CodableType>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    store.setObject(name, platform::PropertyListValue::Dictionary{{"start", encodeTime(value->start)}, {"duration", encodeTime(value->duration)}});
}

} // namespace corvane
