#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// A direction on screen, turning in quarter turns. Coded as its bare integer
// raw value (JsonCoding's raw-value form).
class Orientation {
public:
    enum Case : int { up = 0, down = 1, right = 2, left = 3 };

    constexpr Orientation(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static constexpr std::optional<Orientation> fromRawValue(int rawValue)
    {
        if (rawValue < 0 || rawValue >= 4)
            return std::nullopt;
        return static_cast<Case>(rawValue);
    }
    static constexpr std::array<Case, 4> allCases() { return {up, down, right, left}; }

    // A quarter turn counter-clockwise / clockwise (the copies; the mutating
    // forms are turnLeft and turnRight).
    Orientation turnedLeft() const;
    Orientation turnedRight() const;
    void turnLeft() { *this = turnedLeft(); }
    void turnRight() { *this = turnedRight(); }

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::Orientation> {
    std::size_t operator()(corvane::Orientation value) const noexcept { return std::hash<int>{}(value.rawValue()); }
};
