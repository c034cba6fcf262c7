/*
 * Wraps four directions in a class that converts implicitly to and from its enum.
 */
#pragma once

#include "Corvane/graphics/QuarterTurning.h"

#include <array>

namespace corvane {

// A direction on screen, turning in quarter turns.
class Orientation : public QuarterTurning<Orientation> {
public:
    // The numbers follow allCases, not the turning order: up + 1 is down, a half turn away, so
    // turns cannot be made by adding 1.
    enum Case : int { up = 0, down = 1, right = 2, left = 3 };
    static constexpr std::array<Case, 4> allCases() { return {up, down, right, left}; }
    static constexpr std::array<Case, 4> counterClockwise{up, left, down, right};

    constexpr Orientation(Case value) : QuarterTurning(value) {}
    constexpr operator Case() const { return static_cast<Case>(rawValue()); }
};

} // namespace corvane
