#pragma once

#include "Platform/foundation/DirectoryEnumerator.h"

#include <QtCore/QList>
#include <QtCore/QUrl>

#include <memory>

// Flat listings of everything at and below a set of locations, in the order
// the folders list their items (never sorted; callers sort).
namespace corvane {

// The platform's walker at `url`, or none when it is no folder that opens.
std::unique_ptr<platform::DirectoryEnumerator> enumerator(const QUrl& url, platform::DirectoryEnumerationOptions options);

// For each URL in turn, with symbolic links in its path resolved: nothing when
// nothing is there, the URL itself for a file, and for a folder its visible
// items, sub-folders included (and, when `recursive`, everything below them).
QList<QUrl> searchFiles(const QList<QUrl>& urls, bool recursive);

// The URL alone when it has an extension or is no file URL (the disk is not
// consulted); otherwise the visible items of the folder, empty when it cannot
// be listed.
QList<QUrl> listSubFilesOrSelf(const QUrl& url, bool recursively);

} // namespace corvane
