#pragma once

#include <cstdint>

namespace platform {

// How much of a date or time a formatter writes. Any raw value may be held,
// also one that names none of the styles below.
struct DateFormatterStyle {
    std::uint64_t rawValue = 0;

    static constexpr DateFormatterStyle none() { return {0}; }
    static constexpr DateFormatterStyle shortStyle() { return {1}; }
    static constexpr DateFormatterStyle mediumStyle() { return {2}; }
    static constexpr DateFormatterStyle longStyle() { return {3}; }
    static constexpr DateFormatterStyle fullStyle() { return {4}; }

    bool operator==(const DateFormatterStyle&) const = default;
};

} // namespace platform
