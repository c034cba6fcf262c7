#include "Quillory/updates/UpdateFeed.h"

#include "Quillory/release/UrlOpening.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QXmlStreamReader>

#include <optional>

namespace quillory {

namespace {

std::optional<UpdateFeed::Unofferable> unusableLink(const QUrl& page)
{
    using Unofferable = UpdateFeed::Unofferable;
    if (!page.isValid())
        return Unofferable::notAnAddress;
    if (page.scheme().toLower() != QLatin1String("https"))
        return Unofferable::notSecureWebPage;
    if (!isOpenableLink(page))
        return Unofferable::noHost;
    if (!page.userInfo().isEmpty())
        return Unofferable::signsIn;
    return std::nullopt;
}

// The position just past the first `end` at or after `from`; the data's size
// when there is none.
qsizetype pastNext(QByteArrayView data, qsizetype from, QByteArrayView end)
{
    const qsizetype found = data.indexOf(end, from);
    return found < 0 ? data.size() : found + end.size();
}

// The position just past the markup that starts at `from` with "<", counting
// its name=value pairs (outside quoted values) into `pairs`; none for a
// document type declaration with an internal subset.
std::optional<qsizetype> pastMarkup(QByteArrayView data, qsizetype from, qsizetype& pairs)
{
    const QByteArrayView rest = data.sliced(from);
    if (rest.startsWith("<!--"))
        return pastNext(data, from + 4, "-->");
    if (rest.startsWith("<![CDATA["))
        return pastNext(data, from + 9, "]]>");
    if (rest.startsWith("<?"))
        return pastNext(data, from + 2, "?>");
    const bool declaration = rest.startsWith("<!");
    qsizetype position = from + 1;
    while (position < data.size()) {
        const char character = data[position];
        if (character == '"' || character == '\'') {
            position = pastNext(data, position + 1, QByteArrayView(&character, 1));
            continue;
        }
        if (character == '[' && declaration)
            return std::nullopt;
        if (character == '=')
            ++pairs;
        else if (character == '>')
            return position + 1;
        ++position;
    }
    return position;
}

// Whether the data holds what the XML reader would take far longer than its
// size to read, told apart in one pass over the data: an element with more
// than `maximum` attributes, or a document type declaration's internal
// subset, whose declarations of attributes and entities the reader compares
// with one another (no release feed needs one).
bool isCostlierToReadThanItsSize(QByteArrayView data, qsizetype maximum)
{
    qsizetype position = 0;
    while ((position = data.indexOf('<', position)) >= 0) {
        qsizetype pairs = 0;
        const auto past = pastMarkup(data, position, pairs);
        if (!past || pairs > maximum)
            return true;
        position = *past;
    }
    return false;
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& data)
{
    if (isCostlierToReadThanItsSize(data, maximumAttributes))
        return std::nullopt;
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
                if (version->size() > maximumVersionLength)
                    return std::nullopt;
            } else if (inItem && reader.name() == QLatin1String("link")) {
                link = reader.readElementText().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item")) {
            inItem = false;
            const QUrl page(link.value_or(QString()), QUrl::StrictMode);
            const QString written = version.value_or(QString());
            if (const auto readable = FeedVersion::fromString(written))
                feed.releases.push_back({*readable, page, unusableLink(page)});
            else if (const auto guessed = FeedVersion::fromFirstNumber(written))
                feed.releases.push_back({*guessed, page, Unofferable::unreadableVersion});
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
        return release.unofferable.has_value() != other.unofferable.has_value() ? !release.unofferable : release.version > other.version;
    };
    std::optional<Release> newest;
    for (const Release& release : releases) {
        if (release.version > current && (!newest || ranksAbove(release, *newest)))
            newest = release;
    }
    return newest;
}

} // namespace quillory
