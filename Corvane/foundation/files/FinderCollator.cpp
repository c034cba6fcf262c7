/*
 * Wraps an ICU collator so that names compare without regard to case or accents and with digit
 * runs taken as numbers. The constructor opens the collator for a locale and fixes its settings.
 * Both compare() overloads and sortKey() then read that one collator, which is what keeps keys and
 * direct comparisons in agreement. An ICU failure while opening or configuring ends the program,
 * so a constructed object holds a usable collator until it is moved from.
 */
#include "Corvane/foundation/files/FinderCollator.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <limits>

namespace corvane {

namespace {

// ICU's locale identifier for a QLocale; the C locale collates as the root.
QByteArray icuLocaleName(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("root");
    const QByteArray tag = locale.bcp47Name().toLatin1();
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.constData(), name, sizeof name, nullptr, &status);
    // The not-terminated warning does not count as a failure in ICU, yet QByteArray(name) below
    // would read past a buffer without a closing zero.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING)
        return locale.name().toLatin1();
    return QByteArray(name);
}

ComparisonResult fromICU(UCollationResult result)
{
    switch (result) {
    case UCOL_LESS:
        return ComparisonResult::orderedAscending;
    case UCOL_GREATER:
        return ComparisonResult::orderedDescending;
    case UCOL_EQUAL:
        break;
    }
    return ComparisonResult::orderedSame;
}

int32_t icuLength(qsizetype size)
{
    // ICU counts in 32 bits. Unchecked, a size of 4294967295 would be cast to -1, which ICU reads
    // as "zero-terminated".
    if (size > std::numeric_limits<int32_t>::max())
        qFatal("Corvane/FinderOrder: string too long to compare");
    return static_cast<int32_t>(size);
}

} // namespace

// Owns the ICU handle. Moving a FinderCollator moves only the unique_ptr to this struct, so the
// handle is closed once.
struct FinderCollator::Impl {
    UCollator* collator = nullptr;
    ~Impl()
    {
        if (collator != nullptr)
            ucol_close(collator);
    }
};

FinderCollator::FinderCollator(const QLocale& locale)
    : impl(std::make_unique<Impl>())
{
    UErrorCode status = U_ZERO_ERROR;
    impl->collator = ucol_open(icuLocaleName(locale).constData(), &status);
    if (U_FAILURE(status) || impl->collator == nullptr) {
        // An unknown locale falls back inside ICU; only a broken ICU data set gets here.
        status = U_ZERO_ERROR;
        impl->collator = ucol_open("", &status);
        if (U_FAILURE(status) || impl->collator == nullptr)
            qFatal("Corvane/FinderOrder: cannot open an ICU collator: %s", u_errorName(status));
    }
    ucol_setStrength(impl->collator, UCOL_PRIMARY);
    status = U_ZERO_ERROR;
    ucol_setAttribute(impl->collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status))
        qFatal("Corvane/FinderOrder: cannot set numeric collation: %s", u_errorName(status));
}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
FinderCollator::~FinderCollator() = default;
FinderCollator::FinderCollator(FinderCollator&&) noexcept = default;
FinderCollator& FinderCollator::operator=(FinderCollator&&) noexcept = default;

ComparisonResult FinderCollator::compare(QStringView first, QStringView second) const
{
    return fromICU(ucol_strcoll(impl->collator,
        first.utf16(), icuLength(first.size()),
        second.utf16(), icuLength(second.size())));
}

QByteArray FinderCollator::sortKey(QStringView text) const
{
    const int32_t length = icuLength(text.size());
    QByteArray key(64, Qt::Uninitialized);
    // The length ICU gives counts the key's closing zero byte, which no key holds elsewhere.
    int32_t needed = ucol_getSortKey(impl->collator, text.utf16(), length, reinterpret_cast<uint8_t*>(key.data()), icuLength(key.size()));
    // A key that needs 70 bytes makes the first call return 70; the buffer grows to 70, the second
    // call fills it, and 69 bytes remain after the trim.
    if (needed > key.size()) {
        key.resize(needed);
        needed = ucol_getSortKey(impl->collator, text.utf16(), length, reinterpret_cast<uint8_t*>(key.data()), needed);
    }
    // ICU returns 0 on an error, which gives an empty key here.
    key.resize(std::max(needed - 1, 0));
    return key;
}

ComparisonResult FinderCollator::compare(std::string_view first, std::string_view second) const
{
    UErrorCode status = U_ZERO_ERROR;
    const auto result = ucol_strcollUTF8(impl->collator,
        first.data(), icuLength(static_cast<qsizetype>(first.size())),
        second.data(), icuLength(static_cast<qsizetype>(second.size())), &status);
    // The temporary strings outlive the nested compare() call, so its views stay valid.
    if (U_FAILURE(status)) // ill-formed UTF-8: compare what QString makes of it
        return compare(QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size())),
            QString::fromUtf8(second.data(), static_cast<qsizetype>(second.size())));
    return fromICU(result);
}

} // namespace corvane
