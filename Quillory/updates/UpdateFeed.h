#pragma once

#include "Corvane/foundation/dates/BundleVersion.h"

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
    struct Release {
        corvane::BundleVersion version;
        QUrl downloadPage;
    };

    std::vector<Release> releases;

    // None when the data is not such a feed. Items without a version or with
    // a page that is not a valid https address are left out.
    static std::optional<UpdateFeed> parse(const QByteArray& data);

    // The newest release above `current`; none when there is none.
    std::optional<Release> newestAfter(const corvane::BundleVersion& current) const;
};

} // namespace quillory
