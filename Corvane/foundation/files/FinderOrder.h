#pragma once

// Finder-like ordering: the one rule by which names of files, frames
// and list entries are ordered. Letter case, diacritics and character width do
// not count and digit runs compare by their numeric value (IMG_9 < IMG_10);
// names that compare the same keep their input order (every sort is stable).
//
//   finderCompare(a, b [, locale])        one comparison (current locale by default)
//   finderSorted(range, nameOf)           a new vector, ascending by nameOf(element)
//   finderSorted(strings)                 a new vector of the strings, ascending
//   finderSorted(dictionary, nameOf)      the dictionary's values (keys dropped), ascending by nameOf(value)
//   finderSort(vector, nameOf)            reorders the vector in place
//   finderSort(strings)                   reorders a vector of strings in place
//
// Names may be QString (or anything viewable as QStringView), UTF-8 std::string
// / std::string_view / const char*, or std::filesystem::path. Each sort opens
// one collator of the current locale (QLocale()) and computes every name once.

#include "Corvane/foundation/collections/ComparisonResult.h"
#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/files/FinderCollator.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <algorithm>
#include <concepts>
#include <filesystem>
#include <functional>
#include <numeric>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

// The type-level form: the first string against the second in `locale`.
ComparisonResult finderCompare(QStringView first, QStringView second, const QLocale& locale);
ComparisonResult finderCompare(std::string_view first, std::string_view second, const QLocale& locale);
// The instance form: in the current locale (QLocale()), read at every call.
ComparisonResult finderCompare(QStringView first, QStringView second);
ComparisonResult finderCompare(std::string_view first, std::string_view second);

namespace detail {

// A name as the collator takes it.
template <typename Name>
QString finderName(const Name& name)
{
    using Plain = std::remove_cvref_t<Name>;
    if constexpr (std::is_same_v<Plain, QString>)
        return name;
    else if constexpr (std::is_same_v<Plain, std::filesystem::path>)
        return QString::fromStdString(name.native());
    else if constexpr (std::is_convertible_v<const Name&, std::string_view>) {
        const std::string_view text = name;
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    } else if constexpr (std::is_convertible_v<const Name&, QStringView>)
        return QStringView(name).toString();
    else
        static_assert(std::is_same_v<Plain, QString>, "a Finder name must be a QString, a UTF-8 string or a filesystem path");
}

// The stable Finder order of `names`: the permutation of their positions.
std::vector<std::size_t> finderPermutation(const std::vector<QString>& names);

template <typename T, typename NameOf>
void finderSortVector(std::vector<T>& elements, NameOf&& nameOf)
{
    if (elements.size() < 2)
        return;
    std::vector<QString> names;
    names.reserve(elements.size());
    for (const auto& element : elements)
        names.push_back(finderName(std::invoke(nameOf, element)));
    const auto order = finderPermutation(names);
    std::vector<T> sorted;
    sorted.reserve(elements.size());
    for (const auto position : order)
        sorted.push_back(std::move(elements[position]));
    elements = std::move(sorted);
}

struct IdentityName {
    template <typename T>
    const T& operator()(const T& value) const { return value; }
};

} // namespace detail

template <typename R>
concept FinderSequence = std::ranges::input_range<R>;

template <typename R>
concept FinderDictionary = FinderSequence<R> && Dictionary<R>;

// In place, ascending by the names that `nameOf` gives for the elements.
template <typename T, typename NameOf>
    requires std::invocable<NameOf&, const T&>
void finderSort(std::vector<T>& elements, NameOf&& nameOf)
{
    detail::finderSortVector(elements, std::forward<NameOf>(nameOf));
}

// In place, a vector of strings.
template <typename T>
void finderSort(std::vector<T>& strings)
{
    detail::finderSortVector(strings, detail::IdentityName{});
}

// A new vector of the elements of `sequence`, ascending by name.
template <FinderSequence R, typename NameOf>
    requires(!FinderDictionary<R>) && std::invocable<NameOf&, const std::ranges::range_value_t<R>&>
std::vector<std::ranges::range_value_t<R>> finderSorted(const R& sequence, NameOf&& nameOf)
{
    std::vector<std::ranges::range_value_t<R>> elements(std::ranges::begin(sequence), std::ranges::end(sequence));
    detail::finderSortVector(elements, std::forward<NameOf>(nameOf));
    return elements;
}

// A new vector of the strings of `sequence`, ascending.
template <FinderSequence R>
std::vector<std::ranges::range_value_t<R>> finderSorted(const R& sequence)
{
    return finderSorted(sequence, detail::IdentityName{});
}

// The values of `dictionary` (keys dropped), ascending by the names `nameOf`
// gives for them; values with the same name come in the dictionary's order.
template <FinderDictionary D, typename NameOf>
    requires std::invocable<NameOf&, const typename std::remove_cvref_t<D>::mapped_type&>
std::vector<typename std::remove_cvref_t<D>::mapped_type> finderSorted(const D& dictionary, NameOf&& nameOf)
{
    std::vector<typename std::remove_cvref_t<D>::mapped_type> values;
    values.reserve(std::size(dictionary));
    for (const auto& entry : dictionary)
        values.push_back(entry.second);
    detail::finderSortVector(values, std::forward<NameOf>(nameOf));
    return values;
}

} // namespace corvane
