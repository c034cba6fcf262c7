// feed_refusal_bench: reads an update feed whose document type declares
// attributes of its root, as many as fit in the largest answer the check
// reads, as the check's pool thread does. Prints whether it was read, and,
// last, the time its reading took.

#include "Quillory/updates/UpdateFeed.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>

#include <cstdio>

int main()
{
    // The largest answer the check reads, less room for the feed around the declarations.
    constexpr qsizetype declarationBytes = 1024 * 1024 - 512;
    QByteArray declarations;
    for (int index = 0; declarations.size() < declarationBytes; ++index)
        declarations += " a" + QByteArray::number(index) + " CDATA \"\"";
    const QByteArray feed = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ATTLIST rss" + declarations
        + ">]><rss version=\"2.0\"><channel><title>Vellora</title></channel></rss>";
    QElapsedTimer timer;
    timer.start();
    const auto read = quillory::UpdateFeed::parse(feed);
    const double elapsedMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("feed of %lld bytes: %s\n", static_cast<long long>(feed.size()), read ? "read" : "refused");
    std::printf("reading ms: %.3f\n", elapsedMs);
    return 0;
}
