#include "Quillory/release/UrlOpening.h"

#include "Platform/appkit/AlertPresenter.h"
#include "Quillory/release/LocalizerDumbClass.h"

#include <QtGui/QDesktopServices>

namespace quillory {

namespace {

bool mixesScripts(const QString& host)
{
    for (const QString& label : host.split(QLatin1Char('.'))) {
        std::optional<QChar::Script> labelScript;
        for (const char32_t character : label.toUcs4()) {
            const QChar::Script script = QChar::script(character);
            if (script == QChar::Script_Common || script == QChar::Script_Inherited)
                continue;
            if (labelScript && *labelScript != script)
                return true;
            labelScript = script;
        }
    }
    return false;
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
    const QString host = url.host();
    return mixesScripts(host) ? url.host(QUrl::EncodeUnicode) : host;
}

QString shownAddress(const QUrl& url)
{
    return mixesScripts(url.host()) ? url.toDisplayString(QUrl::EncodeUnicode) : url.toDisplayString();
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
