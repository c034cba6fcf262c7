/*
 * Builds and edits sets of list positions and does the bounds arithmetic for stepping through a
 * list. The two range builders turn their input into half-open ranges and stop the program on bad
 * bounds. The copying variants leave their argument untouched; toggling applies the in-place
 * toggle to its copy.
 */
#include "Corvane/foundation/collections/IndexSetHelpers.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <limits>

namespace corvane {

platform::IndexSet indexSet(int location, int length)
{
    if (location < 0)
        qFatal("Corvane/IndexSet: negative location %d", location);
    if (length < 0)
        qFatal("Corvane/IndexSet: negative length %d", length);
    // Compares by subtraction because location + length could itself overflow; location is known
    // to be non-negative by now.
    if (length > std::numeric_limits<int>::max() - location)
        qFatal("Corvane/IndexSet: location %d + length %d overflows", location, length);
    return platform::IndexSet(platform::IndexRange{location, location + length});
}

platform::IndexSet indexSetBetween(int i1, int i2)
{
    const int lower = std::min(i1, i2);
    const int upper = std::max(i1, i2);
    if (lower < 0)
        qFatal("Corvane/IndexSet: negative position %d", lower);
    if (upper == std::numeric_limits<int>::max())
        qFatal("Corvane/IndexSet: position %d overflows", upper);
    // The range end is exclusive, so 5 and 2 give {2, 6}, positions 2 to 5.
    return platform::IndexSet(platform::IndexRange{lower, upper + 1});
}

int steppedPosition(int position, std::int64_t step, int count)
{
    // A count of 0 is treated as 1, giving position 0 and keeping clamp's upper bound from falling
    // below its lower one.
    const std::int64_t last = std::max(count, 1) - 1;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{position} + step, 0, last));
}

bool isStepWithin(int position, std::int64_t step, int count)
{
    // With count 5, position 3 and step 2 give 5, which is refused; steppedPosition would return
    // 4.
    const std::int64_t moved = std::int64_t{position} + step;
    return moved >= 0 && moved < count;
}

std::optional<int> singleIndex(const platform::IndexSet& indexes)
{
    return indexes.count() == 1 ? indexes.first() : std::nullopt;
}

bool isSingle(const platform::IndexSet& indexes)
{
    return indexes.count() == 1;
}

void toggle(platform::IndexSet& indexes, int index)
{
    if (indexes.contains(index))
        indexes.remove(index);
    else
        indexes.insert(index);
}

platform::IndexSet toggling(const platform::IndexSet& indexes, int index)
{
    auto result = indexes;
    toggle(result, index);
    return result;
}

platform::IndexSet inserting(const platform::IndexSet& indexes, int index)
{
    auto result = indexes;
    result.insert(index);
    return result;
}

platform::IndexSet removing(const platform::IndexSet& indexes, int index)
{
    auto result = indexes;
    result.remove(index);
    return result;
}

std::set<IndexPath> mapToIndexPaths(const platform::IndexSet& indexes, int /*section: paths are always in section 0*/)
{
    std::set<IndexPath> paths;
    for (const int index : indexes)
        paths.insert(IndexPath{0, index});
    return paths;
}

} // namespace corvane
