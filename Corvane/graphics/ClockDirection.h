/*
 * Wraps a two-case enum so that it can be switched on and compared like the enum, yet also carries
 * methods, checked construction from an integer, and a hash.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// A sense of rotation. Coded as its bare integer raw value (JsonCoding's raw-value form).
class ClockDirection {
public:
    enum Case : int { clockwise = 0, antiClockwise = 1 };

    constexpr ClockDirection(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static constexpr std::optional<ClockDirection> fromRawValue(int rawValue)
    {
        // Checked before the cast: toggled() computes 1 - value_, which gives the other case only
        // for 0 and 1.
        if (rawValue < 0 || rawValue >= 2)
            return std::nullopt;
        return static_cast<Case>(rawValue);
    }
    static constexpr std::array<Case, 2> allCases() { return {clockwise, antiClockwise}; }

    // The other case.
    constexpr ClockDirection toggled() const { return static_cast<Case>(1 - value_); }
    constexpr void toggle() { *this = toggled(); }

private:
    Case value_;
};

} // namespace corvane

// Hashes the raw value, so equal directions hash alike and can serve as keys in unordered
// containers.
template <>
struct std::hash<corvane::ClockDirection> {
    std::size_t operator()(corvane::ClockDirection value) const noexcept { return std::hash<int>{}(value.rawValue()); }
};
