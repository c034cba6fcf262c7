#pragma once

#include "Corvane/foundation/collections/ComparisonResult.h"

#include <QtCore/QByteArray>
#include <QtCore/QLocale>
#include <QtCore/QStringView>

#include <memory>
#include <string_view>

namespace corvane {

// The Finder-like comparison of names (FinderOrder.h) in one locale: an ICU collator at
// primary strength (letter case, diacritics and character width do not count)
// with numeric collation (digit runs compare by their value), no tie-break.
// Open one per sort and reuse it for every comparison of that sort; a
// collator is used from one thread at a time.
class FinderCollator {
public:
    // The collator of `locale`; by default the current locale (QLocale(), which
    // QLocale::setDefault changes).
    explicit FinderCollator(const QLocale& locale = QLocale());
    ~FinderCollator();
    FinderCollator(FinderCollator&&) noexcept;
    FinderCollator& operator=(FinderCollator&&) noexcept;
    FinderCollator(const FinderCollator&) = delete;
    FinderCollator& operator=(const FinderCollator&) = delete;

    // The first string against the second (UTF-16).
    ComparisonResult compare(QStringView first, QStringView second) const;
    // The first string against the second (UTF-8).
    ComparisonResult compare(std::string_view first, std::string_view second) const;

    bool lessThan(QStringView first, QStringView second) const { return compare(first, second) == ComparisonResult::orderedAscending; }

    // The text's collation key: two keys compare bytewise (QByteArray's <)
    // as compare() compares their texts, equal keys for texts it finds the
    // same. A sort that makes one key per name compares names without ICU.
    QByteArray sortKey(QStringView text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace corvane
