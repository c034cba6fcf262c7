/*
 * Keeps a set of indexes as a sorted vector without duplicates, so lookups are binary searches and
 * the set operations are linear merges of two vectors. The order is an invariant that the searches
 * and merges rely on: a change must leave the vector strictly ascending and free of negative
 * numbers. Single inserts find their place first; whole sets are merged into a new vector that
 * replaces the old one.
 */
#include "Platform/foundation/IndexSet.h"

#include <algorithm>
#include <iterator>

namespace platform {

IndexSet::IndexSet(int index)
{
    insert(index);
}

IndexSet::IndexSet(IndexRange range)
{
    insert(range);
}

IndexSet::IndexSet(std::initializer_list<int> list)
{
    // Inserted one by one, so the list may be unsorted and hold duplicates: {3, 1, 3} gives 1, 3.
    for (const int index : list)
        insert(index);
}

int IndexSet::count(IndexRange range) const
{
    // Both searches find the first member not below a bound, so their distance counts the members
    // in [lower, upper). For {2, 4, 7} and [3, 7) that is 1. An empty or reversed range gives 0,
    // as the second search starts where the first ended.
    const auto from = std::lower_bound(indexes.begin(), indexes.end(), range.lower);
    const auto to = std::lower_bound(from, indexes.end(), range.upper);
    return static_cast<int>(to - from);
}

bool IndexSet::contains(int index) const
{
    return std::binary_search(indexes.begin(), indexes.end(), index);
}

bool IndexSet::contains(const IndexSet& other) const
{
    // One linear pass over both sorted vectors; an empty `other` is contained in any set.
    return std::includes(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end());
}

std::optional<int> IndexSet::first() const
{
    return indexes.empty() ? std::nullopt : std::optional<int>(indexes.front());
}

std::optional<int> IndexSet::last() const
{
    return indexes.empty() ? std::nullopt : std::optional<int>(indexes.back());
}

std::optional<int> IndexSet::indexGreaterThan(int index) const
{
    // upper_bound skips `index` itself when it is a member, which makes the result strictly
    // greater.
    const auto found = std::upper_bound(indexes.begin(), indexes.end(), index);
    return found == indexes.end() ? std::nullopt : std::optional<int>(*found);
}

std::optional<int> IndexSet::indexLessThan(int index) const
{
    // The member before the first one not below `index` is the greatest smaller one; at the
    // beginning there is none.
    const auto found = std::lower_bound(indexes.begin(), indexes.end(), index);
    return found == indexes.begin() ? std::nullopt : std::optional<int>(*std::prev(found));
}

std::vector<IndexRange> IndexSet::ranges() const
{
    std::vector<IndexRange> result;
    for (const int index : indexes) {
        // A member equal to the open end of the last run extends it; any other starts a run. {1,
        // 2, 5} gives [1, 3) and [5, 6).
        if (!result.empty() && result.back().upper == index)
            ++result.back().upper;
        else
            result.push_back({index, index + 1});
    }
    return result;
}

void IndexSet::insert(int index)
{
    if (index < 0)
        return;
    const auto at = std::lower_bound(indexes.begin(), indexes.end(), index);
    if (at == indexes.end() || *at != index)
        indexes.insert(at, index);
}

void IndexSet::insert(IndexRange range)
{
    // The range is built in ascending order and merged once, which avoids moving the tail of the
    // vector for every index. The part below zero is left out.
    IndexSet added;
    for (int index = std::max(range.lower, 0); index < range.upper; ++index)
        added.indexes.push_back(index);
    insert(added);
}

void IndexSet::insert(const IndexSet& other)
{
    *this = united(other);
}

void IndexSet::remove(int index)
{
    const auto at = std::lower_bound(indexes.begin(), indexes.end(), index);
    if (at != indexes.end() && *at == index)
        indexes.erase(at);
}

void IndexSet::remove(IndexRange range)
{
    // The range may reach past the members or be empty or reversed; then fewer members or none are
    // erased.
    const auto from = std::lower_bound(indexes.begin(), indexes.end(), range.lower);
    const auto to = std::lower_bound(from, indexes.end(), range.upper);
    indexes.erase(from, to);
}

void IndexSet::remove(const IndexSet& other)
{
    *this = subtracted(other);
}

// With {1, 3, 5, 6}, start 5 and delta -2, the members below 5 are 1 and 3; 3 lies in [3, 5) and
// is dropped, then 5 and 6 arrive as 3 and 4, giving {1, 3, 4}. Dropping first keeps the result
// sorted and free of duplicates.
void IndexSet::shift(int start, int delta)
{
    const auto from = std::lower_bound(indexes.begin(), indexes.end(), start);
    std::vector<int> result(indexes.begin(), from);
    if (delta < 0) // shifting down overwrites the members in [start + delta, start)
        result.erase(std::lower_bound(result.begin(), result.end(), start + delta), result.end());
    for (auto it = from; it != indexes.end(); ++it) {
        // Members moved below zero are lost, as the set holds no negative index.
        if (*it + delta >= 0)
            result.push_back(*it + delta);
    }
    indexes = std::move(result);
}

IndexSet IndexSet::united(const IndexSet& other) const
{
    IndexSet result;
    std::set_union(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end(), std::back_inserter(result.indexes));
    return result;
}

IndexSet IndexSet::intersected(const IndexSet& other) const
{
    IndexSet result;
    std::set_intersection(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end(), std::back_inserter(result.indexes));
    return result;
}

IndexSet IndexSet::subtracted(const IndexSet& other) const
{
    IndexSet result;
    std::set_difference(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end(), std::back_inserter(result.indexes));
    return result;
}

IndexSet IndexSet::symmetricDifference(const IndexSet& other) const
{
    IndexSet result;
    std::set_symmetric_difference(indexes.begin(), indexes.end(), other.indexes.begin(), other.indexes.end(), std::back_inserter(result.indexes));
    return result;
}

} // namespace platform
