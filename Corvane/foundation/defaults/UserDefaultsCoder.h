#pragma once

#include "Platform/foundation/UserDefaults.h"

#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace corvane {

// A codec between one value type and the form in which it lives in the
// user-defaults store. `decode` gives none for a missing or unreadable entry;
// `encode` of none removes the entry (udc::removedForNone). Codecs hold no
// state and never report an error.
template <typename C>
concept UserDefaultsCoder = std::default_initializable<C>
    && requires(const C& coder, platform::UserDefaults& store, const std::string& name, const std::optional<typename C::CodableType>& value) {
           typename C::CodableType;
           { coder.decode(store, name) } -> std::same_as<std::optional<typename C::CodableType>>;
           coder.encode(value, store, name);
       };

template <typename C>
concept NumericUserDefaultsCoder = UserDefaultsCoder<C> && std::is_arithmetic_v<typename C::CodableType>
    && !std::same_as<typename C::CodableType, bool>;

namespace udc {

// The one way a coder treats none: the entry is removed, and true tells the
// coder there is nothing more to write.
template <typename T>
bool removedForNone(const std::optional<T>& value, platform::UserDefaults& store, const std::string& name)
{
    if (value)
        return false;
    store.removeObjectForKey(name);
    return true;
}

// Integers stop at their bounds instead of wrapping.
template <typename T>
T saturatingAdd(T value, T amount)
{
    if constexpr (std::is_integral_v<T>) {
        T sum{};
        if (__builtin_add_overflow(value, amount, &sum))
            return amount > T{} ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
        return sum;
    } else {
        return value + amount;
    }
}

template <typename T>
T saturatingSubtract(T value, T amount)
{
    if constexpr (std::is_integral_v<T>) {
        T difference{};
        if (__builtin_sub_overflow(value, amount, &difference))
            return amount > T{} ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        return difference;
    } else {
        return value - amount;
    }
}

} // namespace udc

// Adds `amount` to the stored number; a missing entry stays missing. Posts nothing.
template <NumericUserDefaultsCoder C>
void increment(const C& coder, typename C::CodableType amount, platform::UserDefaults& store, const std::string& name)
{
    if (const auto value = coder.decode(store, name))
        coder.encode(udc::saturatingAdd(*value, amount), store, name);
}

template <NumericUserDefaultsCoder C>
void decrement(const C& coder, typename C::CodableType amount, platform::UserDefaults& store, const std::string& name)
{
    if (const auto value = coder.decode(store, name))
        coder.encode(udc::saturatingSubtract(*value, amount), store, name);
}

} // namespace corvane
