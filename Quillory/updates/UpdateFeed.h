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
    // Why a release is never offered: its version is written in a form that
    // cannot be compared with ours, or its download page is unusable.
    enum class Unofferable { unreadableVersion, notAnAddress, notSecureWebPage, noHost, signsIn };

    struct Release {
        FeedVersion version;
        QUrl downloadPage;
        // None when the release can be offered.
        std::optional<Unofferable> unofferable;
    };

    // More than any release needs. The XML reader compares each attribute's
    // name with every other one of its element, so an answer of one element
    // with a hundred thousand attributes would take minutes to read.
    static constexpr int maximumAttributes = 64;
    static constexpr int maximumVersionLength = 256;

    std::vector<Release> releases;

    // None when the data is not such a feed, has an element with more
    // attributes or a version longer than the maxima, or a document type
    // declaration with an internal subset ("<!DOCTYPE rss [ … ]>"). An
    // item whose version has no number is left out; one whose number is
    // written in other digits or after other words ("Vellora 2.0") is kept
    // with the version read from its first number, as a release that
    // cannot be offered. A download page is offered only as a secure web
    // page, as the feed itself is, that signs in as nobody: a name or
    // password in it is the feed's, not the user's. Takes time that grows
    // with the data's size: on a pool thread.
    static std::optional<UpdateFeed> parse(const QByteArray& data);

    // The newest release above `current` whose page can be offered, else the
    // newest one above it whose page cannot; none when no release is newer.
    std::optional<Release> newestAfter(const FeedVersion& current) const;
};

} // namespace quillory
