/*
 * Maps bundle resource URLs to paths Qt can open and reads size-limited resources whole.
 */
#include "Quillory/marketing/CatalogueResource.h"

#include <QtCore/QFile>

namespace quillory {

QString CatalogueResource::filePath(const QUrl& resourceURL)
{
    // Qt file classes take a colon prefix instead: qrc:/a.png becomes :/a.png.
    if (resourceURL.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + resourceURL.path();
    return resourceURL.toLocalFile();
}

std::optional<QByteArray> CatalogueResource::read(const platform::Bundle& bundle, const QString& name, const QString& extension,
    const QString& subdirectory)
{
    const auto url = bundle.urlForResource(name, extension, subdirectory);
    if (!url)
        return std::nullopt;
    QFile file(filePath(*url));
    // Checked before reading, so an oversized file is never loaded; exactly sizeLimit bytes still
    // passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > sizeLimit)
        return std::nullopt;
    return file.readAll();
}

} // namespace quillory
