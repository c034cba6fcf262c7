#pragma once

#include "Corvane/foundation/files/UTIType.h"

#include "Platform/foundation/DirectoryEnumerator.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <memory>
#include <optional>

namespace corvane {

// Hands out, one per call, the files at and below a list of roots, in root
// order and then in the order the folders list them. A root that is a file is
// a candidate itself; a folder root is walked with the enumeration flags as
// they stand when it is opened. Folders are never handed out. After the last
// file the iterator is back at its start and the next call walks again.
class FileIterator {
public:
    explicit FileIterator(QList<QUrl> urls);

    const QList<QUrl>& urls() const { return roots; }

    // Rejects symbolic links and files whose kind cannot be read.
    bool skipAlias() const { return skipsAlias; }
    void setSkipAlias(bool skip) { skipsAlias = skip; }
    bool skipHiddenFiles() const { return skipsHiddenFiles; }
    void setSkipHiddenFiles(bool skip) { skipsHiddenFiles = skip; }
    // Walks only the direct contents of folder roots.
    bool skipSubdirectoryDescendants() const { return skipsSubdirectoryDescendants; }
    void setSkipSubdirectoryDescendants(bool skip) { skipsSubdirectoryDescendants = skip; }
    bool skipPackageDescendants() const { return skipsPackageDescendants; }
    void setSkipPackageDescendants(bool skip) { skipsPackageDescendants = skip; }
    // A file passes when its extension's type conforms to one of these, or its
    // lower-case extension is among `allowedFiles`; an empty filter is no filter.
    const std::optional<QList<UTIType>>& allowedTypes() const { return allowedTypeList; }
    void setAllowedTypes(std::optional<QList<UTIType>> types) { allowedTypeList = std::move(types); }
    const std::optional<QSet<QString>>& allowedFiles() const { return allowedExtensions; }
    void setAllowedFiles(std::optional<QSet<QString>> extensions) { allowedExtensions = std::move(extensions); }

    std::optional<QUrl> next();

private:
    bool isAllowed(const QUrl& url) const;
    platform::DirectoryEnumerationOptions enumerationOptions() const;

    QList<QUrl> roots;
    bool skipsAlias = false;
    bool skipsHiddenFiles = true;
    bool skipsSubdirectoryDescendants = true;
    bool skipsPackageDescendants = true;
    std::optional<QList<UTIType>> allowedTypeList;
    std::optional<QSet<QString>> allowedExtensions;
    std::int64_t index = -1;
    std::unique_ptr<platform::DirectoryEnumerator> enumerator;
};

} // namespace corvane
