/*
 * Builds frames from file URLs and lists the image types accepted for them. Construction reads the
 * file's dates once into a shared, constant record, which later copies of the frame point to. Only
 * the URL is encoded, so decoding goes through the same constructor and takes the dates afresh.
 */
#include "Vellora/model/TimelapseFrame.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"
#include "Corvane/foundation/files/URLHelpers.h"

#include <utility>

namespace vellora {

TimelapseFrame::TimelapseFrame(QUrl url)
{
    // Both dates must be read before the URL is moved into the record below; each falls back to
    // the current time separately.
    QDateTime created = corvane::createDateForFile(url).value_or(QDateTime::currentDateTime());
    QDateTime modified = corvane::modifyDateForFile(url).value_or(QDateTime::currentDateTime());
    held = std::make_shared<const Held>(Held{std::move(url), std::move(created), std::move(modified)});
}

QString TimelapseFrame::filename() const
{
    return corvane::lastPathTitle(url());
}

void TimelapseFrame::encode(corvane::KeyedEncoder& container) const
{
    container.encode("url", url());
}

TimelapseFrame TimelapseFrame::decode(const corvane::KeyedDecoder& container)
{
    QUrl url;
    container.implicitDecode("url", url);
    return TimelapseFrame(std::move(url));
}

const QStringList& TimelapseFrame::allowedTypes()
{
    static const QStringList types{
        QStringLiteral("public.jpeg"),         QStringLiteral("public.png"),
        QStringLiteral("public.tiff"),         QStringLiteral("public.heic"),
        QStringLiteral("public.heif"),         QStringLiteral("org.webmproject.webp"),
        QStringLiteral("com.compuserve.gif"),  QStringLiteral("public.camera-raw-image"),
    };
    return types;
}

const QList<corvane::UTIType>& TimelapseFrame::allowedUTITypes()
{
    // Converted once, on first use, from allowedTypes, so the two lists keep the same types and
    // order.
    static const QList<corvane::UTIType> types = [] {
        QList<corvane::UTIType> converted;
        for (const QString& identifier : allowedTypes())
            converted.append(corvane::UTIType(identifier));
        return converted;
    }();
    return types;
}

} // namespace vellora
