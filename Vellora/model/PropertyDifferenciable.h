#pragma once

#include <concepts>
#include <set>

namespace vellora {

// A settings record with a default value (its default constructor) that can
// list the properties, by coding key, in which it differs from another value.
// Its equality is "no differences" (`operator==` compares `diff` with empty).
template <typename T>
concept PropertyDifferenciable = std::default_initializable<T> && requires(const T& record) {
    typename T::CodingKeys;
    { record.diff(record) } -> std::same_as<std::set<typename T::CodingKeys>>;
};

// True when the record does not differ from its default value.
template <PropertyDifferenciable T>
bool isIdentity(const T& record)
{
    return record.diff(T()).empty();
}

} // namespace vellora
