#pragma once

#include "Platform/foundation/IndexSet.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// Texts addressed by character offsets (user-perceived characters, from 0).
// The plain operations require offsets inside the text (a position after the
// last character where that makes sense) and stop the program otherwise; the
// safe ones answer with nothing, an empty text or the whole text instead.
namespace corvane {

// UTF-16 positions of character offsets.
qsizetype startIntIndexToStringIndex(const QString& text, qsizetype offset);
qsizetype endIntIndexToStringIndex(const QString& text, qsizetype offsetFromEnd);
platform::IndexRange rangeToStringRange(const QString& text, platform::IndexRange range);

// Inserts `character` before the character at `offset` (the count appends).
void insert(QString& text, const QString& character, qsizetype offset);
// Removes and gives the character at `offset`.
QString remove(QString& text, qsizetype offset);
QString removeFirstChar(QString& text);
QString removeLastChar(QString& text);
void removeSubrange(QString& text, platform::IndexRange range);

QString substring(const QString& text, platform::IndexRange range);
// The first `count` characters.
QString substringTo(const QString& text, qsizetype count);
// From `offset` to the end.
QString substringFrom(const QString& text, qsizetype offset);

// The whole text when it has `count` characters or fewer.
QString safeSubstringTo(const QString& text, qsizetype count);
// Empty when the text has `offset` characters or fewer.
QString safeSubstringFrom(const QString& text, qsizetype offset);
std::optional<QString> safeChar(const QString& text, qsizetype offset);
// The characters in `range` as a decimal integer: an optional sign and ASCII
// digits only; nothing on anything else, on overflow or for an empty range.
std::optional<std::int64_t> safeInt(const QString& text, platform::IndexRange range);
// The characters in `range` as a C-locale floating-point number that takes up
// the whole range (no leading white space); nothing otherwise.
std::optional<double> safeDouble(const QString& text, platform::IndexRange range);

} // namespace corvane
