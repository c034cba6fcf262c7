#include "Corvane/foundation/files/FinderOrder.h"

#include <map>
#include <memory>

namespace corvane {

namespace {

// The collators of the single comparisons, one per locale and thread, so that
// a caller comparing many pairs one at a time does not open a collator each time.
const FinderCollator& cachedCollator(const QLocale& locale)
{
    thread_local std::map<QString, std::unique_ptr<FinderCollator>> collators;
    const auto key = locale.language() == QLocale::C ? QStringLiteral("C") : locale.bcp47Name();
    auto& collator = collators[key];
    if (!collator)
        collator = std::make_unique<FinderCollator>(locale);
    return *collator;
}

} // namespace

ComparisonResult finderCompare(QStringView first, QStringView second, const QLocale& locale)
{
    return cachedCollator(locale).compare(first, second);
}

ComparisonResult finderCompare(std::string_view first, std::string_view second, const QLocale& locale)
{
    return cachedCollator(locale).compare(first, second);
}

ComparisonResult finderCompare(QStringView first, QStringView second)
{
    return finderCompare(first, second, QLocale());
}

ComparisonResult finderCompare(std::string_view first, std::string_view second)
{
    return finderCompare(first, second, QLocale());
}

namespace detail {

std::vector<std::size_t> finderPermutation(const std::vector<QString>& names)
{
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const FinderCollator collator; // one collator per sort, in the current locale
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return collator.lessThan(names[a], names[b]);
    });
    return order;
}

} // namespace detail

} // namespace corvane
