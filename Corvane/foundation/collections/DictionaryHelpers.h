#pragma once

// Dictionary helpers, on std::map and std::unordered_map.
// Entries are visited in the dictionary's own iteration order; whenever two
// results land on one key, the entry visited later wins. Blocks may throw: the
// first exception ends the operation and no partial result is returned.
// (The Finder-order sorter of dictionary values, finderSorted, is in FinderOrder.h.)

#include "Corvane/foundation/collections/HelperTraits.h"

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace corvane {

template <typename D>
concept Dictionary = requires {
    typename std::remove_cvref_t<D>::key_type;
    typename std::remove_cvref_t<D>::mapped_type;
};

namespace detail {

// The same kind of dictionary (ordered or hashed) with other key and value types.
template <typename D, typename K, typename V>
struct RebindDictionary {
    using type = std::unordered_map<K, V>;
};
template <typename K0, typename V0, typename C, typename A, typename K, typename V>
struct RebindDictionary<std::map<K0, V0, C, A>, K, V> {
    using type = std::map<K, V>;
};

} // namespace detail

template <typename D, typename K, typename V>
using RebindDictionary = typename detail::RebindDictionary<std::remove_cvref_t<D>, K, V>::type;

// Dictionary K2 -> V with each key replaced by block(key).
template <Dictionary D, typename Block>
auto mapKeys(const D& dictionary, Block&& block)
{
    using K2 = std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::key_type&>>;
    RebindDictionary<D, K2, typename D::mapped_type> result;
    for (const auto& [key, value] : dictionary)
        result.insert_or_assign(std::invoke(block, key), value);
    return result;
}

// As mapKeys, leaving out the entries whose block gives nothing.
template <Dictionary D, typename Block>
auto compactMapKeys(const D& dictionary, Block&& block)
{
    using Optional = std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::key_type&>>;
    static_assert(detail::IsOptional<Optional>::value, "compactMapKeys needs a block that gives a std::optional");
    RebindDictionary<D, typename Optional::value_type, typename D::mapped_type> result;
    for (const auto& [key, value] : dictionary) {
        if (auto newKey = std::invoke(block, key))
            result.insert_or_assign(std::move(*newKey), value);
    }
    return result;
}

// The set of block(key) over the keys.
template <template <typename...> class Set = std::unordered_set, Dictionary D, typename Block>
auto mapKeysToSet(const D& dictionary, Block&& block)
{
    Set<std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::key_type&>>> result;
    for (const auto& entry : dictionary)
        result.insert(std::invoke(block, entry.first));
    return result;
}

// The set of block(value) over the values.
template <template <typename...> class Set = std::unordered_set, Dictionary D, typename Block>
auto mapValuesToSet(const D& dictionary, Block&& block)
{
    Set<std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::mapped_type&>>> result;
    for (const auto& entry : dictionary)
        result.insert(std::invoke(block, entry.second));
    return result;
}

// Dictionary K2 -> V2 from block(key, value) -> pair (K2, V2).
template <Dictionary D, typename Block>
    requires std::invocable<Block&, const typename D::key_type&, const typename D::mapped_type&>
auto mapEntries(const D& dictionary, Block&& block)
{
    using Pair = std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::key_type&, const typename D::mapped_type&>>;
    RebindDictionary<D, typename Pair::first_type, typename Pair::second_type> result;
    for (const auto& [key, value] : dictionary) {
        auto entry = std::invoke(block, key, value);
        result.insert_or_assign(std::move(entry.first), std::move(entry.second));
    }
    return result;
}

// As mapEntries, leaving out the entries whose block gives nothing.
template <Dictionary D, typename Block>
    requires std::invocable<Block&, const typename D::key_type&, const typename D::mapped_type&>
auto compactMapEntries(const D& dictionary, Block&& block)
{
    using Optional = std::remove_cvref_t<std::invoke_result_t<Block&, const typename D::key_type&, const typename D::mapped_type&>>;
    static_assert(detail::IsOptional<Optional>::value, "compactMapEntries needs a block that gives a std::optional");
    using Pair = typename Optional::value_type;
    RebindDictionary<D, typename Pair::first_type, typename Pair::second_type> result;
    for (const auto& [key, value] : dictionary) {
        if (auto entry = std::invoke(block, key, value))
            result.insert_or_assign(std::move(entry->first), std::move(entry->second));
    }
    return result;
}

// A copy of `dictionary` into which every entry of `other` is written: on a
// shared key the other dictionary's value wins.
template <Dictionary D>
std::remove_cvref_t<D> combinedWith(const D& dictionary, const std::remove_cvref_t<D>& other)
{
    auto result = dictionary;
    for (const auto& [key, value] : other)
        result.insert_or_assign(key, value);
    return result;
}

// Dictionary V -> K; several keys with one value: the key visited later wins.
template <Dictionary D>
auto inversed(const D& dictionary)
{
    RebindDictionary<D, typename D::mapped_type, typename D::key_type> result;
    for (const auto& [key, value] : dictionary)
        result.insert_or_assign(value, key);
    return result;
}

// A copy of `dictionary` without `key`; the receiver is not changed.
template <Dictionary D>
std::remove_cvref_t<D> pop(const D& dictionary, const typename D::key_type& key)
{
    auto result = dictionary;
    result.erase(key);
    return result;
}

// For dictionaries whose values are sets of strings: adds `value` to the set
// under `key`, storing an empty set there first when the key is absent.
template <Dictionary D>
void insertValue(D& dictionary, const typename D::mapped_type::value_type& value, const typename D::key_type& key)
{
    dictionary[key].insert(value);
}

// Removes `value` from the set under `key` (nothing when the key is absent);
// a set left empty takes its key with it.
template <Dictionary D>
void removeValue(D& dictionary, const typename D::mapped_type::value_type& value, const typename D::key_type& key)
{
    const auto found = dictionary.find(key);
    if (found == dictionary.end())
        return;
    found->second.erase(value);
    if (found->second.empty())
        dictionary.erase(found);
}

} // namespace corvane
