#pragma once

#include <QtCore/QUrl>

#include <optional>

namespace quillory {

// Whether the kit hands `url` to the desktop: only web pages and mail links,
// never local files or other schemes a catalogue could name.
bool isOpenableLink(const QUrl& url);

// Hands an openable link to the desktop and answers true, whatever the
// desktop does with it. None, or a link of another scheme: false, and nothing
// opens.
bool openOptionalURL(const std::optional<QUrl>& url);

} // namespace quillory
