#pragma once

#include "Corvane/graphics/QuarterTurning.h"

#include <array>

namespace corvane {

// A compass direction, turning in quarter turns (north is up).
class CardinalDirection : public QuarterTurning<CardinalDirection> {
public:
    enum Case : int { east = 0, west = 1, north = 2, south = 3 };
    static constexpr std::array<Case, 4> allCases() { return {east, west, north, south}; }
    static constexpr std::array<Case, 4> counterClockwise{east, north, west, south};

    constexpr CardinalDirection(Case value) : QuarterTurning(value) {}
    constexpr operator Case() const { return static_cast<Case>(rawValue()); }
};

} // namespace corvane
