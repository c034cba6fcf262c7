#pragma once

// Type traits shared by the collection helpers (DictionaryHelpers.h,
// SequenceHelpers.h, ParallelMap.h).

#include <functional>
#include <optional>
#include <ranges>
#include <type_traits>

namespace corvane::detail {

template <typename T>
struct IsOptional : std::false_type { };
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type { };

// What `block` gives for an element of the range R.
template <typename R, typename Block>
using ElementResult = std::remove_cvref_t<std::invoke_result_t<Block&, const std::ranges::range_value_t<R>&>>;

} // namespace corvane::detail
