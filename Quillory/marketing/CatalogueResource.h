#pragma once

#include "Platform/foundation/Bundle.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace quillory {

// The resources the catalogue is made of, read from a bundle.
class CatalogueResource {
public:
    // Resources larger than this are not the kit's and are not read.
    static constexpr qint64 sizeLimit = 4 * 1024 * 1024;

    // The path a file reader opens for a resource URL (a local file or a Qt resource).
    static QString filePath(const QUrl& resourceURL);
    // The whole resource; none when it is missing, unreadable or too large.
    static std::optional<QByteArray> read(const platform::Bundle& bundle, const QString& name, const QString& extension,
        const QString& subdirectory = {});
};

} // namespace quillory
