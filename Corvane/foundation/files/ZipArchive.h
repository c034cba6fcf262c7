#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace corvane {

// Zip archives of whole folders.
class ZipArchive {
public:
    // The bytes of an archive holding the folder itself, under its own name,
    // and everything below it. Symbolic links are stored as links, never
    // followed. The archive is written at `scratchPath` (which must not exist)
    // and removed once read. None when any item cannot be archived.
    static std::optional<QByteArray> ofFolder(const QString& folderPath, const QString& scratchPath);
};

} // namespace corvane
