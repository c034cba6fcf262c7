#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// What a direction turning in quarter turns computes, shared by the types that
// name their four cases (`Derived::Case`, the raw values 0 to 3) and list them
// going round counter-clockwise (`Derived::counterClockwise`). Coded as its
// bare integer raw value (JsonCoding's raw-value form).
template <typename Derived>
class QuarterTurning {
public:
    constexpr int rawValue() const { return raw; }
    static constexpr std::optional<Derived> fromRawValue(int rawValue)
    {
        if (rawValue < 0 || rawValue >= 4)
            return std::nullopt;
        return Derived(static_cast<typename Derived::Case>(rawValue));
    }

    // A quarter turn counter-clockwise / clockwise (the copies; the mutating
    // forms are turnLeft and turnRight).
    Derived turnedLeft() const { return turnedCounterClockwise(1); }
    Derived turnedRight() const { return turnedCounterClockwise(3); }
    void turnLeft() { raw = turnedLeft().rawValue(); }
    void turnRight() { raw = turnedRight().rawValue(); }

protected:
    constexpr explicit QuarterTurning(int rawValue) : raw(rawValue) {}

private:
    Derived turnedCounterClockwise(std::size_t quarterTurns) const
    {
        const auto& round = Derived::counterClockwise;
        const auto at = static_cast<std::size_t>(std::find(round.begin(), round.end(), raw) - round.begin());
        return Derived(round[(at + quarterTurns) % round.size()]);
    }

    int raw;
};

} // namespace corvane

template <typename Direction>
    requires std::derived_from<Direction, corvane::QuarterTurning<Direction>>
struct std::hash<Direction> {
    std::size_t operator()(Direction value) const noexcept { return std::hash<int>{}(value.rawValue()); }
};
