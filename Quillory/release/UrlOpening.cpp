#include "Quillory/release/UrlOpening.h"

#include <QtGui/QDesktopServices>

namespace quillory {

bool isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool openOptionalURL(const std::optional<QUrl>& url)
{
    if (!url || !isOpenableLink(*url))
        return false;
    QDesktopServices::openUrl(*url);
    return true;
}

} // namespace quillory
