#pragma once

#include <compare>

namespace corvane {

// The position of an item in a sectioned collection view (section, item).
struct IndexPath {
    int section = 0;
    int item = 0;

    auto operator<=>(const IndexPath&) const = default;
};

} // namespace corvane
