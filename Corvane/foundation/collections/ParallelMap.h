#pragma once

// The parallel family: run a function over every element at once on
// platform::concurrentPerform (the caller takes part, so nesting is safe) and
// block until every element is done. Results come back in element order
// whatever order the iterations ran in. The transform runs outside any lock and
// must be safe to run concurrently with itself; each result goes to a slot of
// its own, and only parallelMapToSet serialises its inserts. The first
// exception thrown by a transform reaches the caller once all started
// iterations have finished.

#include "Corvane/foundation/collections/HelperTraits.h"
#include "Platform/foundation/ConcurrentPerform.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace corvane {

// The results of `transform` over the elements, in element order.
template <std::ranges::random_access_range R, typename Transform>
    requires std::ranges::sized_range<R>
std::vector<detail::ElementResult<R, Transform>> parallelMap(const R& elements, Transform&& transform)
{
    using Result = detail::ElementResult<R, Transform>;
    const auto count = static_cast<std::size_t>(std::ranges::size(elements));
    std::vector<std::optional<Result>> slots(count);
    const auto first = std::ranges::begin(elements);
    platform::concurrentPerform(count, [&](std::size_t i) {
        slots[i].emplace(std::invoke(transform, first[static_cast<std::ptrdiff_t>(i)]));
    });
    std::vector<Result> results;
    results.reserve(count);
    for (auto& slot : slots)
        results.push_back(std::move(*slot));
    return results;
}

// The present results of `transform` (which gives a std::optional), in element order.
template <std::ranges::random_access_range R, typename Transform>
    requires std::ranges::sized_range<R>
auto parallelCompactMap(const R& elements, Transform&& transform)
    -> std::vector<typename detail::ElementResult<R, Transform>::value_type>
{
    using Optional = detail::ElementResult<R, Transform>;
    const auto count = static_cast<std::size_t>(std::ranges::size(elements));
    std::vector<Optional> slots(count);
    const auto first = std::ranges::begin(elements);
    platform::concurrentPerform(count, [&](std::size_t i) {
        slots[i] = std::invoke(transform, first[static_cast<std::ptrdiff_t>(i)]);
    });
    std::vector<typename Optional::value_type> results;
    results.reserve(count);
    for (auto& slot : slots) {
        if (slot)
            results.push_back(std::move(*slot));
    }
    return results;
}

// The set of the results of `transform`; duplicates collapse.
template <template <typename...> class Set = std::unordered_set, std::ranges::random_access_range R, typename Transform>
    requires std::ranges::sized_range<R>
auto parallelMapToSet(const R& elements, Transform&& transform)
{
    Set<detail::ElementResult<R, Transform>> results;
    std::mutex mutex;
    const auto first = std::ranges::begin(elements);
    platform::concurrentPerform(static_cast<std::size_t>(std::ranges::size(elements)), [&](std::size_t i) {
        auto result = std::invoke(transform, first[static_cast<std::ptrdiff_t>(i)]);
        const std::lock_guard lock(mutex);
        results.insert(std::move(result));
    });
    return results;
}

// Calls `body` once for every element, concurrently.
template <std::ranges::random_access_range R, typename Body>
    requires std::ranges::sized_range<R>
void parallelEach(const R& elements, Body&& body)
{
    const auto first = std::ranges::begin(elements);
    platform::concurrentPerform(static_cast<std::size_t>(std::ranges::size(elements)), [&](std::size_t i) {
        std::invoke(body, first[static_cast<std::ptrdiff_t>(i)]);
    });
}

} // namespace corvane
