#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/KeyframedFilter.h"

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/coding/HashCombine.h"
#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"
#include "Platform/foundation/ValueLimits.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellora {

// The keyframes of one adjustment filter: filter values by frame index, with
// the value at any frame interpolated linearly between its neighbouring
// keyframes (the first and last ones held outside them). A hidden keyframe
// keeps its place and values for the panels but is ignored by the value that
// is rendered. Indexes are never shifted with the frames; the time-lapse trims
// those beyond its frames.
//
// Coded as {"filters": {"<index>": <filter>, ...}}; the hidden flag is not
// coded, so a decoded keyframe is visible.
template <KeyframedFilter Filter>
class Keyframed {
public:
    using Index = std::int64_t;

    struct Keyframe {
        Index index;
        Filter filter;
    };
    struct Interpolation {
        // A keyframe is stored at the index (for the visible value: a visible one).
        bool isKey = false;
        std::optional<Filter> filter;
    };

    std::map<Index, Filter> filters;

    bool isIdentity() const { return filters.empty(); }
    bool isKey(Index index) const { return filters.contains(index); }

    // The keyframe stored at the index, hidden or not.
    std::optional<Filter> filter(Index index) const
    {
        const auto found = filters.find(index);
        return found == filters.end() ? std::nullopt : std::optional<Filter>(found->second);
    }

    // The value rendered at the index: hidden keyframes count for nothing.
    Interpolation visibleInterpolate(Index index) const
    {
        if (const auto found = filters.find(index); found != filters.end() && !found->second.isHidden)
            return {true, found->second};
        return between(previousVisibleKey(index), nextVisibleKey(index), index);
    }

    // The value the panels show at the index: hidden keyframes count.
    Interpolation interpolate(Index index) const
    {
        if (const auto found = filters.find(index); found != filters.end())
            return {true, found->second};
        return between(previousKey(index), nextKey(index), index);
    }

    // The nearest keyframes strictly below or above the index.
    std::optional<Keyframe> previousKey(Index index) const { return neighbour(index, false, false); }
    std::optional<Keyframe> nextKey(Index index) const { return neighbour(index, true, false); }
    std::optional<Keyframe> previousVisibleKey(Index index) const { return neighbour(index, false, true); }
    std::optional<Keyframe> nextVisibleKey(Index index) const { return neighbour(index, true, true); }

    // Removes a keyframe stored at the index, or stores the value rendered
    // there (the neutral value where nothing is rendered) as a visible one.
    // A hidden keyframe counts as stored, as for `setKey`: toggling removes it.
    void toggleKey(Index index)
    {
        if (filters.erase(index) > 0)
            return;
        filters.insert_or_assign(index, visibleInterpolate(index).filter.value_or(Filter()));
    }

    // Makes the existence of a keyframe at the index follow `wanted`.
    void setKey(bool wanted, Index index)
    {
        if (isKey(index) != wanted)
            toggleKey(index);
    }

    // Drops every keyframe outside lower..<upper.
    void constraintKey(Index lower, Index upper)
    {
        std::erase_if(filters, [&](const auto& entry) { return entry.first < lower || entry.first >= upper; });
    }

    // --- The keyframe buttons of the adjustment panels ---
    std::optional<Index> previousKeyIndex(Index index) const { return indexOf(previousKey(index)); }
    std::optional<Index> nextKeyIndex(Index index) const { return indexOf(nextKey(index)); }
    bool canRestoreFilter(Index index) const { return isKey(index); }
    bool canShowHideFilter(Index index) const { return isKey(index); }
    bool canShowFilter(Index index) const
    {
        const auto found = filters.find(index);
        return found != filters.end() && found->second.isHidden;
    }
    bool canHideFilter(Index index) const
    {
        const auto found = filters.find(index);
        return found != filters.end() && !found->second.isHidden;
    }
    // The keyframe at the index, if any, back to the neutral values, visible.
    void restoreFilter(Index index)
    {
        if (const auto found = filters.find(index); found != filters.end())
            found->second = Filter();
    }
    void showFilter(Index index)
    {
        if (canShowFilter(index))
            filters.at(index).isHidden = false;
    }
    void hideFilter(Index index)
    {
        if (canHideFilter(index))
            filters.at(index).isHidden = true;
    }
    void showHideFilter(Index index)
    {
        if (const auto found = filters.find(index); found != filters.end())
            found->second.isHidden = !found->second.isHidden;
    }

    // Per keyframe in index order, hidden ones included: a header
    // "<title> - <index>", then the filter's value rows.
    std::vector<KeyValueEntry> keyValueEntries() const
    {
        std::vector<KeyValueEntry> rows;
        for (const auto& [index, filter] : filters) {
            rows.push_back(KeyValueEntry::header(filter.headlineValue() + QStringLiteral(" - ") + QString::number(index)));
            for (auto& row : filter.propertyEntries())
                rows.push_back(std::move(row));
        }
        return rows;
    }

    bool operator==(const Keyframed&) const = default;
    // Agrees with equality: every index with its filter, in index order (the
    // one order the map has).
    std::size_t hashValue() const
    {
        std::size_t seed = filters.size();
        for (const auto& [index, filter] : filters) {
            corvane::hashCombine(seed, index);
            corvane::hashCombine(seed, filter);
        }
        return seed;
    }

    void encode(corvane::KeyedEncoder& encoder) const
    {
        // Written in index order, not in the text order of the names.
        corvane::Json object = corvane::Json::object();
        for (const auto& [index, filter] : filters) {
            corvane::KeyedEncoder member(memberPath(encoder.codingPath(), std::to_string(index)));
            filter.encode(member);
            object[std::to_string(index)] = std::move(member).json();
        }
        encoder.encode("filters", object);
    }

    // Fails on a member name that is not a decimal index of 0 or more, and on
    // a filter that fails.
    static Keyframed decode(const corvane::KeyedDecoder& decoder)
    {
        const auto byName = decoder.decode<std::map<std::string, Filter>>("filters");
        const corvane::CodingPath filtersPath = memberPath(decoder.codingPath(), "filters");
        Keyframed keyframed;
        for (const auto& [name, filter] : byName) {
            const auto index = parseIndex(name);
            if (!index)
                throw corvane::DecodingError::dataCorrupted(memberPath(filtersPath, name), "A keyframe index is not a whole number of 0 or more.");
            keyframed.filters.insert_or_assign(*index, filter);
        }
        return keyframed;
    }

private:
    static corvane::CodingPath memberPath(corvane::CodingPath path, const std::string& key)
    {
        path.push_back(key);
        return path;
    }

    static std::optional<Index> parseIndex(const std::string& name)
    {
        Index index = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        if (error != std::errc() || end != name.data() + name.size() || !platform::ValueLimits::keyframeIndex.contains(index))
            return std::nullopt;
        return index;
    }

    static std::optional<Index> indexOf(const std::optional<Keyframe>& keyframe)
    {
        return keyframe ? std::optional<Index>(keyframe->index) : std::nullopt;
    }

    std::optional<Keyframe> neighbour(Index index, bool above, bool visibleOnly) const
    {
        if (above) {
            for (auto entry = filters.upper_bound(index); entry != filters.end(); ++entry) {
                if (!visibleOnly || !entry->second.isHidden)
                    return Keyframe{entry->first, entry->second};
            }
            return std::nullopt;
        }
        for (auto entry = std::make_reverse_iterator(filters.lower_bound(index)); entry != filters.rend(); ++entry) {
            if (!visibleOnly || !entry->second.isHidden)
                return Keyframe{entry->first, entry->second};
        }
        return std::nullopt;
    }

    static Interpolation between(const std::optional<Keyframe>& previous, const std::optional<Keyframe>& next, Index index)
    {
        if (previous && next)
            return {false, interpolated(*previous, *next, index)};
        if (previous)
            return {false, previous->filter};
        if (next)
            return {false, next->filter};
        return {false, std::nullopt};
    }

    // Linear in the index between the two keyframes; a key only the next one
    // holds keeps its value.
    static Filter interpolated(const Keyframe& previous, const Keyframe& next, Index index)
    {
        const double t = distance(previous.index, index) / distance(previous.index, next.index);
        auto values = next.filter.keyframedValues();
        for (const auto& [key, from] : previous.filter.keyframedValues()) {
            if (const auto found = values.find(key); found != values.end())
                found->second = from + t * (found->second - from);
        }
        return Filter::fromKeyframedValues(values);
    }

    // to - from as a real, exact while the difference fits in 64 bits.
    static double distance(Index from, Index to)
    {
        Index difference = 0;
        if (__builtin_sub_overflow(to, from, &difference))
            return static_cast<double>(to) - static_cast<double>(from);
        return static_cast<double>(difference);
    }
};

} // namespace vellora

template <vellora::KeyframedFilter Filter>
struct std::hash<vellora::Keyframed<Filter>> {
    std::size_t operator()(const vellora::Keyframed<Filter>& value) const noexcept { return value.hashValue(); }
};
