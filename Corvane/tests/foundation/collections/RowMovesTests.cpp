/*
 * Checks that moving a set of rows gives the same final order whether it is done in one step on an
 * array, row by row, or as a batch. Row-by-row steps are applied to a string that stands in for a
 * table, while batch moves are replayed by placing sources from the old order into the new one.
 * Fixed examples pin the steps themselves, and random rounds compare both ways with the array
 * move.
 */
#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/RowMoves.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using corvane::RowMove;
using platform::IndexSet;

namespace {

// A table view's single-row move on a list: `to` is the row's index once moved.
void moveRow(std::string& rows, int from, int to)
{
    // The row is taken out before it is put back, so the index counts in the shortened string.
    // Moving 0 to 2 in abcde gives bcde, then bcade.
    const char row = rows[static_cast<std::size_t>(from)];
    rows.erase(static_cast<std::size_t>(from), 1);
    rows.insert(static_cast<std::size_t>(to), 1, row);
}

std::string arrayMove(const std::string& rows, const IndexSet& from, int to)
{
    std::vector<char> chars(rows.begin(), rows.end());
    corvane::move(chars, from, to);
    return std::string(chars.begin(), chars.end());
}

} // namespace

TEST(MoveRows, StepsAndTheirResultOnFiveRows)
{
    // Each step counts in the rows as the steps before it left them. Moving {0, 1} to gap 3 sends
    // a from 0 to 2, giving bcade; b is now at 0, so its step is again 0 to 2, giving cabde.
    const struct {
        IndexSet rows;
        int destination;
        std::vector<RowMove> steps;
        std::string result; // of "abcde"
    } cases[] = {
        {{0, 1}, 3, {{0, 2}, {0, 2}}, "cabde"},
        {{3, 4}, 1, {{3, 1}, {4, 2}}, "adebc"},
        {{1, 3}, 2, {{1, 1}, {3, 2}}, "abdce"},
        {{}, 2, {}, "abcde"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(corvane::rowMoves(c.rows, c.destination), c.steps) << c.result;
        std::string rows = "abcde";
        corvane::moveRows(c.rows, c.destination, [&](int from, int to) { moveRow(rows, from, to); });
        EXPECT_EQ(rows, c.result);
    }
}

TEST(MoveRows, BatchMovesOfTheCollectionView)
{
    // Batch sources are old indexes and destinations final ones: acebd has b at 3 and d at 4.
    EXPECT_EQ(corvane::batchItemMoves(IndexSet{1, 3}, 5), (std::vector<RowMove>{{1, 3}, {3, 4}}));
    EXPECT_TRUE(corvane::batchItemMoves(IndexSet{}, 0).empty());
}

TEST(MoveRows, RowByRowAndBatchMovesEndLikeTheArrayMove)
{
    // The fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 random(20261217);
    const std::string alphabet = "abcdefghijkl";
    for (int round = 0; round < 2000; ++round) {
        const int length = std::uniform_int_distribution<int>(1, static_cast<int>(alphabet.size()))(random);
        const std::string rows = alphabet.substr(0, static_cast<std::size_t>(length));
        IndexSet from;
        for (int i = 0; i < length; ++i) {
            if (random() % 3 == 0)
                from.insert(i);
        }
        // The upper bound is included because a destination equal to the length is the gap after
        // the last row.
        const int to = std::uniform_int_distribution<int>(0, length)(random);
        const auto expected = arrayMove(rows, from, to);

        std::string stepwise = rows;
        corvane::moveRows(from, to, [&](int f, int t) { moveRow(stepwise, f, t); });
        ASSERT_EQ(stepwise, expected) << rows << " to " << to;

        // A batch reads sources before it and destinations after it.
        std::string batched(rows.size(), '?');
        // Rows that do not move keep their order and fill the slots no batch move has claimed,
        // which still hold the question mark.
        std::string rest;
        for (int i = 0; i < length; ++i) {
            if (!from.contains(i))
                rest += rows[static_cast<std::size_t>(i)];
        }
        for (const auto& move : corvane::batchItemMoves(from, to))
            batched[static_cast<std::size_t>(move.to)] = rows[static_cast<std::size_t>(move.from)];
        std::size_t next = 0;
        for (auto& slot : batched) {
            if (slot == '?')
                slot = rest[next++];
        }
        ASSERT_EQ(batched, expected) << rows << " to " << to;
    }
}
