#pragma once

// Index-set helpers on platform::IndexSet. Positions are
// non-negative; a negative start or length, or an end past the integer range,
// stops the program (qFatal).

#include "Corvane/foundation/collections/IndexPath.h"
#include "Platform/foundation/IndexSet.h"

#include <cstdint>
#include <optional>
#include <set>

namespace corvane {

// The positions location to location + length - 1 (empty when length is 0).
platform::IndexSet indexSet(int location, int length);
// The positions from the smaller of i1 and i2 to the larger, both included.
platform::IndexSet indexSetBetween(int i1, int i2);

// `position` moved by `step` (negative moves back) and held within
// 0...count - 1, worked out in 64 bits so that no step can overflow.
int steppedPosition(int position, std::int64_t step, int count);
// The move by `step` stays within 0...count - 1 without being held there.
bool isStepWithin(int position, std::int64_t step, int count);

// The only position when the set holds exactly one, else nothing.
std::optional<int> singleIndex(const platform::IndexSet& indexes);
// Whether the set holds exactly one position.
bool isSingle(const platform::IndexSet& indexes);
// Removes `index` when present, adds it when absent.
void toggle(platform::IndexSet& indexes, int index);
platform::IndexSet toggling(const platform::IndexSet& indexes, int index);
platform::IndexSet inserting(const platform::IndexSet& indexes, int index);
platform::IndexSet removing(const platform::IndexSet& indexes, int index);
// The index paths (section 0, item p) of the positions p. Every path is in
// section 0 whatever `section` is given: lists are shown as a single section
// (every caller passes 0).
std::set<IndexPath> mapToIndexPaths(const platform::IndexSet& indexes, int section = 0);

} // namespace corvane
