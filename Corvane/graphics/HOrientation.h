/*
 * Wraps a two-valued side in a small class that converts implicitly to and from its enumeration,
 * so it works in a switch and as a hash key.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// Left or right. Coded as its bare integer raw value (JsonCoding's raw-value form).
class HOrientation {
public:
    // toggled computes 1 - value_, so the two values must stay 0 and 1.
    enum Case : int { left = 0, right = 1 };

    constexpr HOrientation(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static constexpr std::optional<HOrientation> fromRawValue(int rawValue)
    {
        // Checked before the cast, so 2 or -1 gives nullopt and not an invalid case.
        if (rawValue < 0 || rawValue >= 2)
            return std::nullopt;
        return static_cast<Case>(rawValue);
    }
    static constexpr std::array<Case, 2> allCases() { return {left, right}; }

    // The other case.
    constexpr HOrientation toggled() const { return static_cast<Case>(1 - value_); }
    constexpr void toggle() { *this = toggled(); }

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::HOrientation> {
    std::size_t operator()(corvane::HOrientation value) const noexcept { return std::hash<int>{}(value.rawValue()); }
};
