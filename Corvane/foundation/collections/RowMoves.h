#pragma once

// The single-row moves of a table view moving a set of rows (moveRows), and the
// item moves of a collection-view batch, as plain steps that a view adapter replays.

#include "Platform/foundation/IndexSet.h"

#include <functional>
#include <vector>

namespace corvane {

// One single-row move. For moveRows, `to` is the row's index once the move is
// done, as a table view's single-row move takes it; for a batch, `from` is a
// position before the batch and `to` a position after it.
struct RowMove {
    int from = 0;
    int to = 0;
    bool operator==(const RowMove&) const = default;
};

// Moves `rows` one at a time so that they end up together, in their
// former relative order, starting at `destination` minus the number of rows
// below it. The rows are taken in ascending order with two counters that start
// at 0: a row r below the destination moves from r minus the number of
// below-destination rows already moved, to destination - 1; a row r at or above
// it moves from r to destination + k, k being the number of at-or-above rows
// already moved. An empty set makes no call; no update bracket is opened.
void moveRows(const platform::IndexSet& rows, int destination, const std::function<void(int from, int to)>& moveRow);
// The calls of moveRows, in order.
std::vector<RowMove> rowMoves(const platform::IndexSet& rows, int destination);

// The moves of a collection-view batch: with `below` the number of
// positions of `from` smaller than `to`, the k-th position p of `from`
// (ascending) goes from item p to item to - below + k.
std::vector<RowMove> batchItemMoves(const platform::IndexSet& from, int to);

} // namespace corvane
