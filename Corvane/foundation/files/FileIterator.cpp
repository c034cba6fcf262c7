/*
 * Walks a list of roots as a resumable search whose position lives in `index`, the current root,
 * and `enumerator`, the folder open at that root. `next` picks up from these two on each call and
 * returns at the first URL that `isAllowed` accepts, be it a root or an item from a folder.
 */
#include "Corvane/foundation/files/FileIterator.h"

#include "Corvane/foundation/files/FileManagerHelpers.h"
#include "Corvane/foundation/files/URLHelpers.h"

#include "Platform/foundation/URLPath.h"

namespace corvane {

FileIterator::FileIterator(QList<QUrl> urls)
    : roots(std::move(urls))
{
}

platform::DirectoryEnumerationOptions FileIterator::enumerationOptions() const
{
    using Option = platform::DirectoryEnumerationOption;
    platform::DirectoryEnumerationOptions options;
    options.setFlag(Option::skipsHiddenFiles, skipsHiddenFiles);
    options.setFlag(Option::skipsPackageDescendants, skipsPackageDescendants);
    options.setFlag(Option::skipsSubdirectoryDescendants, skipsSubdirectoryDescendants);
    return options;
}

std::optional<QUrl> FileIterator::next()
{
    while (true) {
        if (!enumerator) {
            ++index;
            if (index >= roots.size()) {
                index = -1;
                return std::nullopt;
            }
            const QUrl& root = roots.at(index);
            const ContentExistence existence = contentExists(root);
            if (existence.exist && existence.isDir) {
                // When the folder does not open, the enumerator stays null, so the next pass moves
                // on to the following root.
                enumerator = platform::DirectoryEnumerator::open(platform::resolvingSymlinksInPath(root), enumerationOptions());
                continue;
            }
            if (isAllowed(root))
                return root;
            continue;
        }
        while (const auto candidate = enumerator->nextObject()) {
            if (isAllowed(*candidate))
                return candidate;
        }
        // Dropping the spent enumerator is what makes the next pass advance `index`.
        enumerator.reset();
    }
}

bool FileIterator::isAllowed(const QUrl& url) const
{
    const ContentExistence existence = contentExists(url);
    if (!existence.exist || existence.isDir)
        return false;

    const bool filtersExtensions = allowedExtensions && !allowedExtensions->isEmpty();
    const bool filtersTypes = allowedTypeList && !allowedTypeList->isEmpty();
    if (filtersExtensions || filtersTypes) {
        // The two filters are alternatives: one match is enough. With "txt" among the extensions,
        // "NOTES.TXT" passes whatever the types say, and an entry written "TXT" would match
        // nothing.
        const bool extensionPasses = filtersExtensions && allowedExtensions->contains(platform::pathExtension(url).toLower());
        const bool typePasses = filtersTypes && conforms(url, *allowedTypeList);
        if (!extensionPasses && !typePasses)
            return false;
    }

    // The existence test above followed links, so a link to a folder is already refused and just
    // links to files get this far.
    if (skipsAlias) {
        const auto isAlias = checkIsAlias(url);
        if (!isAlias || *isAlias)
            return false;
    }
    return true;
}

} // namespace corvane
