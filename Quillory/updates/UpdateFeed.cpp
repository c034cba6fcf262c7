#include "Quillory/updates/UpdateFeed.h"

#include "Quillory/release/UrlOpening.h"

#include <QtCore/QXmlStreamReader>

namespace quillory {

namespace {

std::optional<UpdateFeed::UnusableLink> unusableLink(const QUrl& page)
{
    using UnusableLink = UpdateFeed::UnusableLink;
    if (!page.isValid())
        return UnusableLink::notAnAddress;
    if (page.scheme().toLower() != QLatin1String("https"))
        return UnusableLink::notSecureWebPage;
    if (!isOpenableLink(page))
        return UnusableLink::noHost;
    if (!page.userInfo().isEmpty())
        return UnusableLink::signsIn;
    return std::nullopt;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("rss"))
        return std::nullopt;
    UpdateFeed feed;
    std::optional<QString> version;
    std::optional<QString> link;
    bool inItem = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("item")) {
                inItem = true;
                version.reset();
                link.reset();
            } else if (inItem && reader.name() == QLatin1String("version")) {
                version = reader.readElementText();
            } else if (inItem && reader.name() == QLatin1String("link")) {
                link = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            inItem = false;
            const QUrl page(link.value_or(QString()), QUrl::StrictMode);
            if (const auto readable = FeedVersion::fromString(version.value_or(QString())))
                feed.releases.push_back({*readable, page, unusableLink(page)});
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return feed;
}

std::optional<UpdateFeed::Release> UpdateFeed::newestAfter(const FeedVersion& current) const
{
    // One that can be offered ranks above one that cannot, else the newer one does.
    const auto ranksAbove = [](const Release& release, const Release& other) {
        return release.unusableLink.has_value() != other.unusableLink.has_value() ? !release.unusableLink : release.version > other.version;
    };
    std::optional<Release> newest;
    for (const Release& release : releases) {
        if (release.version > current && (!newest || ranksAbove(release, *newest)))
            newest = release;
    }
    return newest;
}

} // namespace quillory
