#pragma once

#include "Corvane/foundation/text/RegexOptions.h"
#include "Platform/foundation/TextCheckingType.h"

#include <QtCore/QString>

#include <vector>

// Regular-expression captures and validation of texts entered by the user.
// Patterns use ICU syntax.
namespace corvane {

// For every match, in order, its capture groups 1...n as texts; a group that
// took no part in the match is left out. A pattern that does not compile writes
// "invalid regex: <description>" to standard output and gives no match. A
// match that needs more than a bounded amount of work (a pattern that
// backtracks without end) stops, is reported on standard error and gives no
// match, so a user's pattern can never hang its caller.
std::vector<std::vector<QString>> captureMatches(const QString& text, const QString& pattern, RegexOptions options = {});
std::vector<std::vector<QString>> caseInsensitiveCaptureMatches(const QString& text, const QString& pattern);

// The whole text is one e-mail address.
bool isValidEmail(const QString& text);
// The whole text is one link.
bool isValidLink(const QString& text);
// The whole text is one item of `type`: a link, a date (isOneDate) or a phone
// number (isOnePhoneNumber); false for addresses and transit information.
bool isValid(const QString& text, platform::TextCheckingType type);
// Any text at all, white space included.
bool isValidMessage(const QString& text);

} // namespace corvane
