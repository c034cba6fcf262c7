#pragma once

#include <QtCore/QString>

#include <optional>
#include <vector>

// Everyday text operations. Counts and lengths are in user-perceived
// characters (a letter with its combining marks, an emoji sequence, CR LF)
// unless UTF-16 units are named; prefixes and suffixes compare by canonical
// equivalence (a precomposed letter equals its decomposed form).
namespace corvane {

// Nothing is left once white space and line breaks are trimmed from both ends.
bool isBlank(const QString& text);
// The text, or nothing when it is empty.
std::optional<QString> nonEmpty(const QString& text);
// The text untrimmed, or nothing when it is blank.
std::optional<QString> nonBlank(const QString& text);
// Without white space (not line breaks) at both ends.
QString strip(const QString& text);

// Padded at the end with spaces to `length` UTF-16 units; never shortened.
QString minPadding(const QString& text, qsizetype length);
// The first character lower-cased (locale-independent, possibly several characters).
QString decapitalized(const QString& text);
// The name of the next copy: "name (3)" gives "name (4)", anything that does
// not end in a parenthesised number gives "<text> (1)".
QString incremented(const QString& text);

// When `text` starts (ends) with `prefix` (`suffix`), those characters become
// `replacement` and the answer is true; otherwise nothing changes. An empty
// prefix or suffix always matches.
bool replacePrefix(QString& text, const QString& prefix, const QString& replacement);
bool replaceSuffix(QString& text, const QString& suffix, const QString& replacement);
QString replacingPrefix(const QString& text, const QString& prefix, const QString& replacement);
QString replacingSuffix(const QString& text, const QString& suffix, const QString& replacement);
QString removedPrefix(const QString& text, const QString& prefix);
QString removedSuffix(const QString& text, const QString& suffix);

// The user's home folder at the start of a path becomes "~" ("/home/bob/x"
// gives "~/x", "/home/bobby" stays as it is); true when it did.
bool abreviateTildeInPath(QString& path);
QString abreviatingTildeInPath(const QString& path);

// Texts longer than `length` characters shortened to about that length with
// "..." (three full stops) at the start, the end or the middle; shorter texts
// unchanged. The middle form gives 2 * (length / 2) + 1 characters. A length
// below 3 (below 2 for the middle) stops the program.
QString reducedStringAtStart(const QString& text, qsizetype length);
QString reducedStringAtEnd(const QString& text, qsizetype length);
QString reducedStringAtMiddle(const QString& text, qsizetype length);

// The longest common subsequence of the texts, folded from the first; ties
// resolved the same way every time. Nothing for an empty list.
std::optional<QString> commonSubsequence(const std::vector<QString>& texts);

} // namespace corvane
