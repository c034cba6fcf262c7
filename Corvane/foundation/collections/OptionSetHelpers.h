#pragma once

// Option-set helpers, for QFlags and for plain integer bit masks.

#include <QtCore/QFlags>

#include <concepts>

namespace corvane {

// Sets the membership of `option` to `on` (it is not inverted).
template <typename Enum>
void toggle(QFlags<Enum>& flags, bool on, Enum option)
{
    flags.setFlag(option, on);
}

template <std::unsigned_integral Mask>
void toggle(Mask& mask, bool on, Mask option)
{
    mask = on ? static_cast<Mask>(mask | option) : static_cast<Mask>(mask & ~option);
}

// Adds `option` when `condition` holds; nothing otherwise.
template <typename Enum>
void insertIf(QFlags<Enum>& flags, bool condition, Enum option)
{
    if (condition)
        flags.setFlag(option, true);
}

template <std::unsigned_integral Mask>
void insertIf(Mask& mask, bool condition, Mask option)
{
    if (condition)
        mask = static_cast<Mask>(mask | option);
}

// Removes `option` when `condition` holds; nothing otherwise.
template <typename Enum>
void removeIf(QFlags<Enum>& flags, bool condition, Enum option)
{
    if (condition)
        flags.setFlag(option, false);
}

template <std::unsigned_integral Mask>
void removeIf(Mask& mask, bool condition, Mask option)
{
    if (condition)
        mask = static_cast<Mask>(mask & ~option);
}

} // namespace corvane
