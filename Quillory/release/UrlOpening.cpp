#include "Quillory/release/UrlOpening.h"

#include "Platform/appkit/AlertPresenter.h"
#include "Quillory/release/LocalizerDumbClass.h"

#include <QtGui/QDesktopServices>

#include <algorithm>

namespace quillory {

namespace {

// A host written in letters other than ASCII is shown as it is reached, in its
// ASCII form: a label wholly in another script can read as a familiar Latin name.
bool isAscii(const QString& host)
{
    return std::all_of(host.cbegin(), host.cend(), [](QChar character) { return character.unicode() < 0x80; });
}

} // namespace

bool isOpenableLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

QString shownHost(const QUrl& url)
{
    return url.host(QUrl::EncodeUnicode);
}

QString shownAddress(const QUrl& url)
{
    return isAscii(url.host()) ? url.toDisplayString() : url.toDisplayString(QUrl::EncodeUnicode);
}

bool openOptionalURL(const std::optional<QUrl>& url)
{
    if (!url || !isOpenableLink(*url))
        return false;
    if (QDesktopServices::openUrl(*url))
        return true;
    platform::AlertPresenter::shared().runModal({platform::Alert::Style::warning, LocalizerDumbClass::localized(QStringLiteral("LinkNotOpenedMessageText")),
        LocalizerDumbClass::localized(QStringLiteral("LinkNotOpenedInformativeText")).arg(shownAddress(*url)),
        {LocalizerDumbClass::localized(QStringLiteral("LinkNotOpenedOKButtonTitle"))}, nullptr});
    return false;
}

} // namespace quillory
