#pragma once

// Array helpers, on std::vector. Positions are zero-based; index
// sets are read in ascending order. Positions are trusted: a position outside
// the array, a move destination beyond the length, a negative count or a chunk
// size of 0 stops the program (qFatal). The safe forms (safe, popFirst,
// removeFirst with a predicate, moveUp, moveDown) answer nothing or false
// instead. The Finder-order sorters (finderSort) are in FinderOrder.h and the
// parallel family in ParallelMap.h.

#include "Platform/foundation/IndexSet.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QtGlobal>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

namespace detail {

template <typename T>
void checkIndexSet(const std::vector<T>& array, const platform::IndexSet& indexes, const char* operation)
{
    if (const auto last = indexes.last(); last && *last >= static_cast<long long>(array.size()))
        qFatal("Corvane/Array: %s: index %d out of range 0..<%zu", operation, *last, array.size());
}

inline void checkCount(long long count, const char* operation)
{
    if (count < 0)
        qFatal("Corvane/Array: %s: negative count %lld", operation, count);
}

} // namespace detail

// Removes the elements at the positions of `indexes`, in one pass over the
// array: removing {0, 2} from a b c d gives b d.
template <typename T>
void remove(std::vector<T>& array, const platform::IndexSet& indexes)
{
    detail::checkIndexSet(array, indexes, "remove");
    if (indexes.isEmpty())
        return;
    auto removed = indexes.begin();
    auto kept = array.begin() + *removed;
    for (auto position = kept; position != array.end(); ++position) {
        if (removed != indexes.end() && *removed == position - array.begin())
            ++removed;
        else
            *kept++ = std::move(*position);
    }
    array.erase(kept, array.end());
}

// Takes the elements of `from` out and puts them back together, in their
// relative order, at `to` minus the number of positions of `from` below `to`;
// returns that position. Moving {0, 2} to 4 in a b c d e gives b d a c e and 2.
// One pass over the array, whatever the number of elements moved.
template <typename T>
int move(std::vector<T>& array, const platform::IndexSet& from, int to)
{
    detail::checkIndexSet(array, from, "move");
    if (to < 0 || to > static_cast<long long>(array.size()))
        qFatal("Corvane/Array: move: destination %d out of range 0...%zu", to, array.size());
    const int start = to - from.count(platform::IndexRange{0, to});
    std::vector<T> moved;
    std::vector<T> staying;
    moved.reserve(static_cast<std::size_t>(from.count()));
    staying.reserve(array.size() - static_cast<std::size_t>(from.count()));
    auto next = from.begin();
    for (std::size_t position = 0; position < array.size(); ++position) {
        if (next != from.end() && static_cast<std::size_t>(*next) == position) {
            moved.push_back(std::move(array[position]));
            ++next;
        } else {
            staying.push_back(std::move(array[position]));
        }
    }
    staying.insert(staying.begin() + start, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    array = std::move(staying);
    return start;
}

// Removes and gives the first element, or nothing when empty.
template <typename T>
std::optional<T> popFirst(std::vector<T>& array)
{
    if (array.empty())
        return std::nullopt;
    std::optional<T> first(std::move(array.front()));
    array.erase(array.begin());
    return first;
}

// Removes the match of `predicate` nearest the end (the positions are looked
// at from the last down) and gives it, or nothing.
template <typename T, typename Predicate>
    requires std::predicate<Predicate&, const T&>
std::optional<T> removeFirst(std::vector<T>& array, Predicate&& predicate)
{
    for (auto position = array.size(); position-- > 0;) {
        if (std::invoke(predicate, std::as_const(array[position]))) {
            std::optional<T> found(std::move(array[position]));
            array.erase(array.begin() + static_cast<std::ptrdiff_t>(position));
            return found;
        }
    }
    return std::nullopt;
}

// Removes the first min(count, length) elements.
template <typename T>
void removeFirst(std::vector<T>& array, long long count)
{
    detail::checkCount(count, "removeFirst");
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), array.size());
    array.erase(array.begin(), array.begin() + static_cast<std::ptrdiff_t>(n));
}

// Keeps the last `count` elements.
template <typename T>
void keepLast(std::vector<T>& array, long long count)
{
    detail::checkCount(count, "keepLast");
    if (array.size() > static_cast<std::size_t>(count))
        array.erase(array.begin(), array.end() - static_cast<std::ptrdiff_t>(count));
}

// Swaps the element at `position` with the one before it, when 1 <= position < length.
template <typename T>
bool moveUp(std::vector<T>& array, long long position)
{
    if (position < 1 || position >= static_cast<long long>(array.size()))
        return false;
    std::swap(array[static_cast<std::size_t>(position)], array[static_cast<std::size_t>(position - 1)]);
    return true;
}

// Swaps the element at `position` with the one after it, when 0 <= position < length - 1.
template <typename T>
bool moveDown(std::vector<T>& array, long long position)
{
    if (position < 0 || position + 1 >= static_cast<long long>(array.size()))
        return false;
    std::swap(array[static_cast<std::size_t>(position)], array[static_cast<std::size_t>(position + 1)]);
    return true;
}

// The elements at the positions of `indexes`, in ascending position order.
template <typename T>
std::vector<T> at(const std::vector<T>& array, const platform::IndexSet& indexes)
{
    detail::checkIndexSet(array, indexes, "at");
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(indexes.count()));
    for (const int position : indexes)
        result.push_back(array[static_cast<std::size_t>(position)]);
    return result;
}

// The element at `position`, or nothing when it is negative or not below the length.
template <typename T>
std::optional<T> safe(const std::vector<T>& array, long long position)
{
    if (position < 0 || position >= static_cast<long long>(array.size()))
        return std::nullopt;
    return array[static_cast<std::size_t>(position)];
}

template <typename T>
std::vector<T> removingFirst(std::vector<T> array, long long count)
{
    removeFirst(array, count);
    return array;
}

template <typename T>
std::vector<T> keepingLast(std::vector<T> array, long long count)
{
    keepLast(array, count);
    return array;
}

// The consecutive sub-lists of `size` elements, the last one shorter when the
// length is not a multiple.
template <typename T>
std::vector<std::vector<T>> chunked(const std::vector<T>& array, long long size)
{
    if (size <= 0)
        qFatal("Corvane/Array: chunked: chunk size %lld must be positive", size);
    std::vector<std::vector<T>> chunks;
    const auto step = static_cast<std::size_t>(size);
    for (std::size_t start = 0; start < array.size(); start += step) {
        const auto end = std::min(start + step, array.size());
        chunks.emplace_back(array.begin() + static_cast<std::ptrdiff_t>(start), array.begin() + static_cast<std::ptrdiff_t>(end));
        if (end == array.size())
            break;
    }
    return chunks;
}

// The first length / 2 (rounded down) elements and the rest.
template <typename T>
std::pair<std::vector<T>, std::vector<T>> split(const std::vector<T>& array)
{
    const auto half = static_cast<std::ptrdiff_t>(array.size() / 2);
    return {std::vector<T>(array.begin(), array.begin() + half), std::vector<T>(array.begin() + half, array.end())};
}

// Up to `drawCount` elements drawn at random without repeating a position, in
// draw order: each draw picks a uniformly random position; a position drawn
// before gives nothing (the draw is not repeated). Every position can be
// drawn, not only those of the form k * length / 100.
template <typename T, typename Generator>
std::vector<T> distinctSamples(const std::vector<T>& array, long long drawCount, Generator& generator)
{
    std::vector<T> result;
    if (drawCount < 1 || array.empty())
        return result;
    std::vector<bool> drawn(array.size(), false);
    std::uniform_int_distribution<std::size_t> position(0, array.size() - 1);
    for (long long draw = 0; draw < drawCount; ++draw) {
        if (result.size() == array.size())
            break;
        const auto p = position(generator);
        if (drawn[p])
            continue;
        drawn[p] = true;
        result.push_back(array[p]);
    }
    return result;
}

template <typename T>
std::vector<T> distinctSamples(const std::vector<T>& array, long long drawCount)
{
    std::mt19937 generator{std::random_device{}()};
    return distinctSamples(array, drawCount, generator);
}

// The concatenation of `lists`, in order.
template <typename T>
std::vector<T> flat(const std::vector<std::vector<T>>& lists)
{
    std::vector<T> result;
    for (const auto& list : lists)
        result.insert(result.end(), list.begin(), list.end());
    return result;
}

// The present values among `optionals`, in order.
template <typename T, typename... More>
    requires(std::is_same_v<std::optional<T>, More> && ...)
std::vector<T> compacted(const std::optional<T>& first, const More&... more)
{
    std::vector<T> result;
    for (const auto* value : {&first, &more...}) {
        if (*value)
            result.push_back(**value);
    }
    return result;
}

// A new array holding copies of the `count` elements at `pointer`.
template <typename T>
std::vector<T> arrayFromPointer(const T* pointer, std::size_t count)
{
    if (count == 0)
        return {};
    return std::vector<T>(pointer, pointer + count);
}

// The deepest folder that contains all the file URLs, or nothing for an empty
// list: their longest common leading path, and when that ends in a name with
// an extension (a file), its folder. /a/b/c.jpg and /a/b/d/e.jpg give /a/b.
std::optional<QUrl> commonDirectoryURL(const std::vector<QUrl>& urls);

} // namespace corvane
