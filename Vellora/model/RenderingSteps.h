/*
 * Holds a set of rendering steps as bits of one integer and offers set algebra on it. Each single
 * step owns one bit, the presets combine those bits, and the queries and operators come down to
 * bitwise arithmetic on rawValue. The operators forward to the named methods, so a change to one
 * of those methods also changes its operator.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vellora {

// The steps of rendering a frame, as a bit set: which steps the frame
// renderer runs, and which ones a change of the settings makes stale.
struct RenderingSteps {
    std::int64_t rawValue = 0;

    constexpr RenderingSteps() = default;
    constexpr explicit RenderingSteps(std::int64_t raw) : rawValue(raw) {}
    // The union of the members; an empty list gives the empty set.
    constexpr RenderingSteps(std::initializer_list<RenderingSteps> members)
    {
        // rawValue starts at 0 from its member initializer, so listing orientation (1) and colour
        // (4) gives 5; a step listed twice changes nothing.
        for (const RenderingSteps member : members)
            rawValue |= member.rawValue;
    }

    // Rotation and flip.
    static constexpr RenderingSteps imageOrientation() { return RenderingSteps(1); }
    // The steps are functions because a class cannot define constexpr static members of its own
    // type while that type is still incomplete.
    static constexpr RenderingSteps imageCrop() { return RenderingSteps(2); }
    static constexpr RenderingSteps colorAdjustments() { return RenderingSteps(4); }
    // Deflicker correction and blending.
    static constexpr RenderingSteps contentEncoding() { return RenderingSteps(8); }

    // Browsing is the empty set, transform holds orientation alone, and colour adjustment is 1 + 2
    // + 4 = 7, which leaves out contentEncoding.
    static constexpr RenderingSteps forImageBrowsing() { return RenderingSteps(0); }
    static constexpr RenderingSteps forImageTransform() { return RenderingSteps(1); }
    static constexpr RenderingSteps forColorAdjustment() { return RenderingSteps(7); }
    // 1 + 2 + 4 + 8 = 15, written by hand: a new step needs an unused bit and must be added to
    // this sum.
    static constexpr RenderingSteps all() { return RenderingSteps(15); }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Needs every step asked for: 5 contains 4 but not 6. An empty argument gives true.
    constexpr bool contains(RenderingSteps steps) const { return (rawValue & steps.rawValue) == steps.rawValue; }
    // One shared step is enough: 5 intersects 6 through bit 4. An empty argument gives false,
    // unlike contains().
    constexpr bool intersects(RenderingSteps steps) const { return (rawValue & steps.rawValue) != 0; }
    constexpr bool isSubset(RenderingSteps of) const { return of.contains(*this); }
    constexpr bool isSuperset(RenderingSteps of) const { return contains(of); }
    constexpr bool isDisjoint(RenderingSteps with) const { return !intersects(with); }

    constexpr RenderingSteps unionWith(RenderingSteps other) const { return RenderingSteps(rawValue | other.rawValue); }
    constexpr RenderingSteps intersection(RenderingSteps other) const { return RenderingSteps(rawValue & other.rawValue); }
    constexpr RenderingSteps symmetricDifference(RenderingSteps other) const { return RenderingSteps(rawValue ^ other.rawValue); }
    // Steps of other that are not in this set have no effect: 5 minus 6 leaves 1.
    constexpr RenderingSteps subtracting(RenderingSteps other) const { return RenderingSteps(rawValue & ~other.rawValue); }

    // Adds the members; true when any was missing.
    constexpr bool insert(RenderingSteps steps)
    {
        // Tested before the merge, since afterwards contains() would hold in every case. Inserting
        // 6 into 5 returns true and leaves 7.
        const bool added = !contains(steps);
        rawValue |= steps.rawValue;
        return added;
    }
    // Takes the members out; what of them was there.
    constexpr RenderingSteps remove(RenderingSteps steps)
    {
        // Taken before the bits are cleared, or the result would be empty. Removing 6 from 5
        // returns 4 and leaves 1.
        const RenderingSteps removed = intersection(steps);
        rawValue &= ~steps.rawValue;
        return removed;
    }

    constexpr RenderingSteps operator|(RenderingSteps other) const { return unionWith(other); }
    constexpr RenderingSteps operator&(RenderingSteps other) const { return intersection(other); }
    constexpr RenderingSteps operator^(RenderingSteps other) const { return symmetricDifference(other); }
    constexpr RenderingSteps operator-(RenderingSteps other) const { return subtracting(other); }
    constexpr RenderingSteps& operator|=(RenderingSteps other) { return *this = unionWith(other); }
    constexpr RenderingSteps& operator&=(RenderingSteps other) { return *this = intersection(other); }
    constexpr RenderingSteps& operator^=(RenderingSteps other) { return *this = symmetricDifference(other); }
    constexpr RenderingSteps& operator-=(RenderingSteps other) { return *this = subtracting(other); }
    constexpr bool operator==(const RenderingSteps&) const = default;
};

} // namespace vellora
