#include "Corvane/foundation/text/CharacterBoundaries.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace corvane {

namespace {

// Printable ASCII never combines: each code unit is a character of its own.
bool isPrintableAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar character) { return character.unicode() >= 0x20 && character.unicode() < 0x7F; });
}

// Opening a break iterator is costly; each thread keeps one.
icu::BreakIterator* characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            qFatal("Cannot open the character break iterator: %s", u_errorName(status));
        return created;
    }();
    return iterator.get();
}

} // namespace

std::vector<qsizetype> characterBoundaries(QStringView text)
{
    std::vector<qsizetype> boundaries;
    if (isPrintableAscii(text)) {
        boundaries.resize(static_cast<std::size_t>(text.size()) + 1);
        std::iota(boundaries.begin(), boundaries.end(), qsizetype(0));
        return boundaries;
    }
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    auto* iterator = characterIterator();
    iterator->setText(utext, status);
    if (U_FAILURE(status))
        qFatal("Cannot split text into characters: %s", u_errorName(status));
    for (auto position = iterator->first(); position != icu::BreakIterator::DONE; position = iterator->next())
        boundaries.push_back(position);
    // The iterator keeps its own shallow clone; the next call retargets it.
    utext_close(utext);
    return boundaries;
}

} // namespace corvane
