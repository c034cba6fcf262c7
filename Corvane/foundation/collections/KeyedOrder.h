#pragma once

#include "Platform/foundation/ConcurrentPerform.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

// The order that a stable sort of `elements` by their keys gives, compared
// with <: the position of each element in that order, first one first. The
// key functions that `makeKeyOf` makes give the keys; each element's key is
// made once, in parallel, in runs of elements that each take a key function
// of their own, so that none is called from two threads at once.
template <typename T, typename MakeKeyOf>
std::vector<std::size_t> stableOrderByKey(const std::vector<T>& elements, const MakeKeyOf& makeKeyOf)
{
    using KeyOf = std::invoke_result_t<const MakeKeyOf&>;
    using Key = std::decay_t<std::invoke_result_t<KeyOf&, const T&>>;
    constexpr std::size_t run = 2048;
    std::vector<std::pair<Key, std::size_t>> keyed(elements.size());
    platform::concurrentPerform((elements.size() + run - 1) / run, [&](std::size_t index) {
        KeyOf keyOf = std::invoke(makeKeyOf);
        const std::size_t end = std::min(elements.size(), (index + 1) * run);
        for (std::size_t position = index * run; position < end; ++position)
            keyed[position] = {std::invoke(keyOf, elements[position]), position};
    });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& first, const auto& second) { return first.first < second.first; });
    std::vector<std::size_t> order;
    order.reserve(keyed.size());
    for (const auto& entry : keyed)
        order.push_back(entry.second);
    return order;
}

} // namespace corvane
