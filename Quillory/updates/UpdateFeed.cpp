#include "Quillory/updates/UpdateFeed.h"

#include "Quillory/release/UrlOpening.h"

#include <QtCore/QXmlStreamReader>

namespace quillory {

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
                version = reader.readElementText().trimmed();
            } else if (inItem && reader.name() == QLatin1String("link")) {
                link = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            inItem = false;
            const QUrl page(link.value_or(QString()), QUrl::StrictMode);
            // A download page is a secure web page, as the feed itself is, and
            // signs in as nobody: a name or password in it is the feed's, not the user's.
            if (version && !version->isEmpty() && page.isValid() && page.scheme().toLower() == QLatin1String("https") && isOpenableLink(page)
                && page.userInfo().isEmpty())
                feed.releases.push_back({corvane::BundleVersion::fromString(*version), page});
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return feed;
}

std::optional<UpdateFeed::Release> UpdateFeed::newestAfter(const corvane::BundleVersion& current) const
{
    std::optional<Release> newest;
    for (const Release& release : releases) {
        if (release.version > current && (!newest || release.version > newest->version))
            newest = release;
    }
    return newest;
}

} // namespace quillory
