/*
 * Checks IndexSet as a sorted set of distinct integers from 0 up, together with its ranges, shifts
 * and set operations. Results are copied into vectors so that order and duplicates show in the
 * comparison.
 */
#include "Platform/foundation/IndexSet.h"

#include <gtest/gtest.h>

#include <vector>

using platform::IndexRange;
using platform::IndexSet;

namespace {
std::vector<int> members(const IndexSet& set)
{
    return {set.begin(), set.end()};
}
} // namespace

TEST(IndexSet, KeepsDistinctSortedMembersAndIgnoresNegatives)
{
    IndexSet set{5, 1, 3, 1, -2};
    set.insert(IndexRange{7, 9});
    EXPECT_EQ(members(set), (std::vector<int>{1, 3, 5, 7, 8}));
    // Ranges leave out their upper end: inserting {7, 9} added 7 and 8, and {2, 8} holds 3, 5 and
    // 7.
    EXPECT_EQ(set.count(IndexRange{2, 8}), 3);
    EXPECT_EQ(set.first(), 1);
    EXPECT_EQ(set.last(), 8);
    EXPECT_EQ(set.indexGreaterThan(5), 7);
    EXPECT_EQ(set.indexLessThan(1), std::nullopt);
    EXPECT_EQ(set.ranges(), (std::vector<IndexRange>{{1, 2}, {3, 4}, {5, 6}, {7, 9}}));
}

TEST(IndexSet, ShiftMovesTheTailAndOverwritesWhenShiftingDown)
{
    struct Case {
        std::vector<int> start;
        int from;
        int delta;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{1, 4, 6}, 4, 2, {1, 6, 8}},
        {{1, 4, 6}, 5, -3, {1, 3}},  // 4 lay in [2, 5) and is replaced by 6 - 3
        {{0, 2, 3}, 2, -5, {}},      // 0 lies in [-3, 2); 2 and 3 fall below zero
        {{2, 3}, 0, 0, {2, 3}},
    };
    for (const auto& c : cases) {
        IndexSet set(c.start.begin(), c.start.end());
        set.shift(c.from, c.delta);
        EXPECT_EQ(members(set), c.expected) << "shift(" << c.from << ", " << c.delta << ")";
    }
}

TEST(IndexSet, SetAlgebra)
{
    const IndexSet a{1, 2, 3, 7};
    const IndexSet b{2, 7, 9};
    EXPECT_EQ(members(a.united(b)), (std::vector<int>{1, 2, 3, 7, 9}));
    EXPECT_EQ(members(a.intersected(b)), (std::vector<int>{2, 7}));
    EXPECT_EQ(members(a.subtracted(b)), (std::vector<int>{1, 3}));
    EXPECT_EQ(members(a.symmetricDifference(b)), (std::vector<int>{1, 3, 9}));
    EXPECT_TRUE(a.contains(IndexSet{1, 7}));
    // One missing member is enough: `a` has 2 and 7 but no 9.
    EXPECT_FALSE(a.contains(b));
    IndexSet c = a;
    // Takes out 2 and 3; 7 is the excluded end and stays.
    c.remove(IndexRange{2, 7});
    EXPECT_EQ(members(c), (std::vector<int>{1, 7}));
}
