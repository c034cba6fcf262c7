#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace quillory {

// Whether the kit hands `url` to the desktop: only web pages and mail links,
// never local files or other schemes a catalogue could name.
bool isOpenableLink(const QUrl& url);

// The host of `url` as it is reached: as written when it is all ASCII, else
// its ASCII (punycode) form, so no look-alike host passes for another.
QString shownHost(const QUrl& url);

// The whole address of `url` with its host as shownHost() gives it, for the
// user to read or copy.
QString shownAddress(const QUrl& url);

// Hands an openable link to the desktop and answers whether the desktop took
// it. When it did not, the user is told so in an alert, with the address to
// copy. None, or a link of another scheme: false, and nothing opens.
bool openOptionalURL(const std::optional<QUrl>& url);

} // namespace quillory
