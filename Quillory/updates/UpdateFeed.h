#pragma once

#include "Quillory/updates/FeedVersion.h"

#include <QtCore/QByteArray>
#include <QtCore/QUrl>

#include <optional>
#include <vector>

namespace quillory {

// The releases an update feed lists: an RSS channel whose items each carry a
// "version" and the "link" of the release's download page.
//
//   <rss version="2.0"><channel>
//     <item><title>Vellora 1.2</title><version>1.2.0</version><link>https://…</link></item>
//   </channel></rss>
struct UpdateFeed {
    // Why a release's download page is never offered.
    enum class UnusableLink { notAnAddress, notSecureWebPage, noHost, signsIn };

    struct Release {
        FeedVersion version;
        QUrl downloadPage;
        // None when the page can be offered.
        std::optional<UnusableLink> unusableLink;
    };

    std::vector<Release> releases;

    // None when the data is not such a feed. Items without a readable version
    // are left out. A download page is offered only as a secure web page, as
    // the feed itself is, that signs in as nobody: a name or password in it is
    // the feed's, not the user's.
    static std::optional<UpdateFeed> parse(const QByteArray& data);

    // The newest release above `current` whose page can be offered, else the
    // newest one above it whose page cannot; none when no release is newer.
    std::optional<Release> newestAfter(const FeedVersion& current) const;
};

} // namespace quillory
