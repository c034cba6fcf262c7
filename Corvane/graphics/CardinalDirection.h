#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// A compass direction, turning in quarter turns (north is up). Coded as its
// bare integer raw value (JsonCoding's raw-value form).
class CardinalDirection {
public:
    enum Case : int { east = 0, west = 1, north = 2, south = 3 };

    constexpr CardinalDirection(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static constexpr std::optional<CardinalDirection> fromRawValue(int rawValue)
    {
        if (rawValue < 0 || rawValue >= 4)
            return std::nullopt;
        return static_cast<Case>(rawValue);
    }
    static constexpr std::array<Case, 4> allCases() { return {east, west, north, south}; }

    // A quarter turn counter-clockwise / clockwise (the copies; the mutating
    // forms are turnLeft and turnRight).
    CardinalDirection turnedLeft() const;
    CardinalDirection turnedRight() const;
    void turnLeft() { *this = turnedLeft(); }
    void turnRight() { *this = turnedRight(); }

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::CardinalDirection> {
    std::size_t operator()(corvane::CardinalDirection value) const noexcept
    {
        return std::hash<int>{}(value.rawValue());
    }
};
