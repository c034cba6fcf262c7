/*
 * Collects the items of folders into flat lists by draining a platform directory walker. Both
 * searches share `searchOptions`, which leaves out hidden files and the insides of packages, and
 * resolve links before opening a folder. They differ in how they tell a file from a folder:
 * `searchFiles` asks the disk, `listSubFilesOrSelf` goes by the extension.
 */
#include "Corvane/foundation/files/FileSearch.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"

#include "Platform/foundation/URLPath.h"

namespace corvane {

namespace {

platform::DirectoryEnumerationOptions searchOptions(bool recursive)
{
    using Option = platform::DirectoryEnumerationOption;
    platform::DirectoryEnumerationOptions options = Option::skipsHiddenFiles | Option::skipsPackageDescendants;
    options.setFlag(Option::skipsSubdirectoryDescendants, !recursive);
    return options;
}

void appendAll(QList<QUrl>& list, platform::DirectoryEnumerator& walker)
{
    while (const auto url = walker.nextObject())
        list.append(*url);
}

} // namespace

std::unique_ptr<platform::DirectoryEnumerator> enumerator(const QUrl& url, platform::DirectoryEnumerationOptions options)
{
    return platform::DirectoryEnumerator::open(url, options);
}

QList<QUrl> searchFiles(const QList<QUrl>& urls, bool recursive)
{
    QList<QUrl> found;
    for (const QUrl& url : urls) {
        const QUrl resolved = platform::resolvingSymlinksInPath(url);
        const ContentExistence existence = contentExists(resolved);
        if (!existence.exist)
            continue;
        if (!existence.isDir) {
            found.append(resolved);
            continue;
        }
        // A folder that does not open adds nothing, and the search goes on with the next URL.
        if (const auto walker = enumerator(resolved, searchOptions(recursive)))
            appendAll(found, *walker);
    }
    return found;
}

QList<QUrl> listSubFilesOrSelf(const QUrl& url, bool recursively)
{
    // The name alone decides here: a folder called "photos.d" is returned as itself, unlisted,
    // while a plain file called "README" is taken for a folder and gives an empty list.
    if (!platform::pathExtension(url).isEmpty() || !url.isLocalFile())
        return {url};
    QList<QUrl> found;
    if (const auto walker = enumerator(platform::resolvingSymlinksInPath(url), searchOptions(recursively)))
        appendAll(found, *walker);
    return found;
}

} // namespace corvane
