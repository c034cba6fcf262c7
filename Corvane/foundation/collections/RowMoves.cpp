/*
 * Turns a set of rows and a destination into single moves: moveRows gives steps that each count on
 * the earlier ones having been applied, batchItemMoves pairs of before and after positions.
 */
#include "Corvane/foundation/collections/RowMoves.h"

namespace corvane {

void moveRows(const platform::IndexSet& rows, int destination, const std::function<void(int from, int to)>& moveRow)
{
    int movedBelow = 0;
    int movedAbove = 0;
    for (const int row : rows) {
        if (row < destination) {
            // Rows {1, 3, 5} to 4 give 1 to 3, 2 to 3, then 5 to 4.
            moveRow(row - movedBelow, destination - 1);
            ++movedBelow;
        } else {
            moveRow(row, destination + movedAbove);
            ++movedAbove;
        }
    }
}

std::vector<RowMove> rowMoves(const platform::IndexSet& rows, int destination)
{
    std::vector<RowMove> moves;
    moves.reserve(static_cast<std::size_t>(rows.count()));
    moveRows(rows, destination, [&](int from, int to) { moves.push_back({from, to}); });
    return moves;
}

std::vector<RowMove> batchItemMoves(const platform::IndexSet& from, int to)
{
    // For {1, 3, 5} and 4, below is 2, so the items land at 2, 3 and 4.
    const int below = from.count(platform::IndexRange{0, to});
    std::vector<RowMove> moves;
    moves.reserve(static_cast<std::size_t>(from.count()));
    int k = 0;
    for (const int position : from)
        moves.push_back({position, to - below + k++});
    return moves;
}

} // namespace corvane
