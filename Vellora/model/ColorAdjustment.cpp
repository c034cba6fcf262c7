/*
 * Answers questions about all the filters at once by visiting each in chain order and gathering
 * what it holds. The keyframe searches build a fresh sorted set on each call, so they follow the
 * current keyframes.
 */
#include "Vellora/model/ColorAdjustment.h"

#include <iterator>

namespace vellora {

std::set<ColorAdjustment::Index> ColorAdjustment::keyframeIndexes() const
{
    // The set merges an index that several filters share into one entry.
    std::set<Index> indexes;
    forEachFilter([&](const auto& keyframed) {
        for (const auto& entry : keyframed.filters)
            indexes.insert(entry.first);
    });
    return indexes;
}

std::optional<ColorAdjustment::Index> ColorAdjustment::previousKeyframeIndex(Index index) const
{
    const std::set<Index> indexes = keyframeIndexes();
    const auto below = indexes.lower_bound(index);
    // Strictly below: with keyframes at 0, 10 and 20, index 10 gives 0 and index 0 gives none.
    return below == indexes.begin() ? std::nullopt : std::optional<Index>(*std::prev(below));
}

std::optional<ColorAdjustment::Index> ColorAdjustment::nextKeyframeIndex(Index index) const
{
    const std::set<Index> indexes = keyframeIndexes();
    const auto above = indexes.upper_bound(index);
    // Strictly above: with the same keyframes, 10 gives 20 and 20 gives none.
    return above == indexes.end() ? std::nullopt : std::optional<Index>(*above);
}

std::vector<KeyValueEntry> ColorAdjustment::keyValueEntries() const
{
    std::vector<KeyValueEntry> rows;
    forEachFilter([&](const auto& keyframed) {
        for (auto& row : keyframed.keyValueEntries())
            rows.push_back(std::move(row));
    });
    return rows;
}

void ColorAdjustment::constraintKeyframes(Index lower, Index upper)
{
    forEachFilter([&](auto& keyframed) { keyframed.constraintKey(lower, upper); });
}

} // namespace vellora
