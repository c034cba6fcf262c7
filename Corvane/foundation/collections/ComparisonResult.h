#pragma once

namespace corvane {

// The three-valued result of comparing a first value with a second one.
enum class ComparisonResult {
    orderedAscending = -1, // the first sorts before the second
    orderedSame = 0,
    orderedDescending = 1, // the first sorts after the second
};

} // namespace corvane
