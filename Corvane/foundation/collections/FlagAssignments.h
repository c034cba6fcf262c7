#pragma once

#include <optional>
#include <utility>

namespace corvane {

// The compound assignments that C++ lacks. The right side is a ready value,
// evaluated even when it does not change the result.

inline void andAssign(bool& flag, bool value)
{
    flag = flag && value;
}

inline void orAssign(bool& flag, bool value)
{
    flag = flag || value;
}

// Gives `variable` the value only when it holds none.
template <typename T, typename Value>
void assignIfNone(std::optional<T>& variable, Value&& value)
{
    if (!variable)
        variable.emplace(std::forward<Value>(value));
}

} // namespace corvane
