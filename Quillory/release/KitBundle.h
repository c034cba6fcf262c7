#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace platform {
class Bundle;
}

namespace quillory {

// The kit's own resources (":/Quillory": string table, catalogue, icons,
// acknowledgements) and its localized texts.
class KitBundle {
public:
    static const platform::Bundle& bundle();
    // The text of `key` in the kit's default string table; the key when missing.
    static QString localized(const QString& key);
    // The path a file reader opens for a bundle's resource URL (a local file
    // or a Qt resource).
    static QString filePath(const QUrl& resourceURL);
};

} // namespace quillory
