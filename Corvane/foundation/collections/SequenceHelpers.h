#pragma once

// Sequence helpers, on any input range (visited in order). Blocks
// may throw: the first exception ends the operation and no partial result is
// returned. Dictionaries built from a sequence keep the later of two elements
// with one key. (The Finder-order sorters, finderSorted, are in FinderOrder.h.)

#include "Corvane/foundation/collections/HelperTraits.h"
#include "Platform/foundation/IndexSet.h"

#include <concepts>
#include <functional>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace corvane {

// The index set of block(element); duplicates collapse. The block must give
// non-negative integers.
template <std::ranges::input_range R, typename Block>
platform::IndexSet mapIndexSet(const R& sequence, Block&& block)
{
    platform::IndexSet result;
    for (const auto& element : sequence)
        result.insert(static_cast<int>(std::invoke(block, element)));
    return result;
}

// As mapIndexSet, leaving out the elements whose block gives nothing.
template <std::ranges::input_range R, typename Block>
platform::IndexSet compactMapIndexSet(const R& sequence, Block&& block)
{
    platform::IndexSet result;
    for (const auto& element : sequence) {
        if (const auto index = std::invoke(block, element))
            result.insert(static_cast<int>(*index));
    }
    return result;
}

// The zero-based positions of the elements for which `predicate` holds.
template <std::ranges::input_range R, typename Predicate>
platform::IndexSet indexes(const R& sequence, Predicate&& predicate)
{
    platform::IndexSet result;
    int position = 0;
    for (const auto& element : sequence) {
        if (std::invoke(predicate, element))
            result.insert(position);
        ++position;
    }
    return result;
}

// The set of block(element); equal results collapse.
template <template <typename...> class Set = std::unordered_set, std::ranges::input_range R, typename Block>
auto mapToSet(const R& sequence, Block&& block)
{
    Set<detail::ElementResult<R, Block>> result;
    for (const auto& element : sequence)
        result.insert(std::invoke(block, element));
    return result;
}

// As mapToSet, leaving out the elements whose block gives nothing.
template <template <typename...> class Set = std::unordered_set, std::ranges::input_range R, typename Block>
auto compactMapToSet(const R& sequence, Block&& block)
{
    using Optional = detail::ElementResult<R, Block>;
    static_assert(detail::IsOptional<Optional>::value, "compactMapToSet needs a block that gives a std::optional");
    Set<typename Optional::value_type> result;
    for (const auto& element : sequence) {
        if (auto value = std::invoke(block, element))
            result.insert(std::move(*value));
    }
    return result;
}

// Dictionary K -> V from block(element) -> pair (K, V); a later element
// overwrites an earlier one with the same key.
template <template <typename...> class Map = std::unordered_map, std::ranges::input_range R, typename Block>
    requires std::invocable<Block&, const std::ranges::range_value_t<R>&>
auto mapEntries(const R& sequence, Block&& block)
{
    using Pair = detail::ElementResult<R, Block>;
    Map<typename Pair::first_type, typename Pair::second_type> result;
    for (const auto& element : sequence) {
        auto entry = std::invoke(block, element);
        result.insert_or_assign(std::move(entry.first), std::move(entry.second));
    }
    return result;
}

// As mapEntries, leaving out the elements whose block gives nothing.
template <template <typename...> class Map = std::unordered_map, std::ranges::input_range R, typename Block>
    requires std::invocable<Block&, const std::ranges::range_value_t<R>&>
auto compactMapEntries(const R& sequence, Block&& block)
{
    using Optional = detail::ElementResult<R, Block>;
    static_assert(detail::IsOptional<Optional>::value, "compactMapEntries needs a block that gives a std::optional");
    using Pair = typename Optional::value_type;
    Map<typename Pair::first_type, typename Pair::second_type> result;
    for (const auto& element : sequence) {
        if (auto entry = std::invoke(block, element))
            result.insert_or_assign(std::move(entry->first), std::move(entry->second));
    }
    return result;
}

// The first result of block(element) that is not nothing; later elements are
// never passed to the block.
template <std::ranges::input_range R, typename Block>
auto compactFirst(const R& sequence, Block&& block) -> detail::ElementResult<R, Block>
{
    static_assert(detail::IsOptional<detail::ElementResult<R, Block>>::value, "compactFirst needs a block that gives a std::optional");
    for (const auto& element : sequence) {
        if (auto value = std::invoke(block, element))
            return value;
    }
    return std::nullopt;
}

// The collection itself, or nothing when it is empty.
template <typename Collection>
std::optional<std::remove_cvref_t<Collection>> nonEmptyOrNil(Collection&& collection)
{
    if (std::empty(collection))
        return std::nullopt;
    return std::forward<Collection>(collection);
}

} // namespace corvane
