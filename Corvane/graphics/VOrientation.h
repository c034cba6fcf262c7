/*
 * Wraps a two-value enum in a class that converts implicitly both ways, so cases can be passed,
 * compared and switched on directly while the class adds checked decoding, toggling and hashing.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>

namespace corvane {

// Up or down. Coded as its bare integer raw value (JsonCoding's raw-value form).
class VOrientation {
public:
    enum Case : int { up = 0, down = 1 };

    constexpr VOrientation(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    constexpr int rawValue() const { return value_; }
    static constexpr std::optional<VOrientation> fromRawValue(int rawValue)
    {
        // Checked before the cast, so -1 or 2 gives none.
        if (rawValue < 0 || rawValue >= 2)
            return std::nullopt;
        return static_cast<Case>(rawValue);
    }
    static constexpr std::array<Case, 2> allCases() { return {up, down}; }

    // The other case.
    constexpr VOrientation toggled() const { return static_cast<Case>(1 - value_); }
    constexpr void toggle() { *this = toggled(); }

private:
    Case value_;
};

} // namespace corvane

template <>
struct std::hash<corvane::VOrientation> {
    std::size_t operator()(corvane::VOrientation value) const noexcept { return std::hash<int>{}(value.rawValue()); }
};
