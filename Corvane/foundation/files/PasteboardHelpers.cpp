/*
 * Picks the local files out of the URLs carried by clipboard or drag data.
 */
#include "Corvane/foundation/files/PasteboardHelpers.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <iterator>

namespace corvane {

QList<QUrl> fileURLs(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // One invalid entry rejects the whole list, whereas valid web links are merely left out below.
    if (!std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isValid(); }))
        return {};
    QList<QUrl> files;
    std::copy_if(urls.begin(), urls.end(), std::back_inserter(files), [](const QUrl& url) { return url.isLocalFile(); });
    return files;
}

QList<QUrl> clipboardFileURLs()
{
    // The clipboard needs a QGuiApplication; without one the answer is an empty list.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return {};
    return fileURLs(QGuiApplication::clipboard()->mimeData());
}

} // namespace corvane
