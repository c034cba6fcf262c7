/*
 * Turns an image name into an icon, or nullopt, taking the bundle's SVG if there is one, otherwise
 * its PNG.
 */
#include "Platform/appkit/NamedImages.h"

#include "Platform/appkit/SvgIcon.h"

#include <QtGui/QPixmap>

namespace platform {

namespace {

QString localPath(const QUrl& url)
{
    // toLocalFile gives an empty string for a qrc URL, so qrc:/Images/a.svg is turned into
    // :/Images/a.svg by hand.
    return url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
}

} // namespace

std::optional<QIcon> NamedImages::icon(const QString& name, const Bundle& bundle)
{
    if (name.isEmpty())
        return std::nullopt;
    if (const auto svg = bundle.urlForResource(name, QStringLiteral("svg"), QStringLiteral("Images")))
        return svgIcon(localPath(*svg));
    if (const auto png = bundle.urlForResource(name, QStringLiteral("png"), QStringLiteral("Images"))) {
        const QPixmap pixmap(localPath(*png));
        if (!pixmap.isNull())
            return QIcon(pixmap);
    }
    return std::nullopt;
}

} // namespace platform
