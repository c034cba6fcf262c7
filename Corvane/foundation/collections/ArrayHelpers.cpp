/*
 * Finds the deepest folder shared by file URLs: cuts the first path back wherever another differs,
 * then drops a trailing file name.
 */
#include "Corvane/foundation/collections/ArrayHelpers.h"

#include "Platform/foundation/URLPath.h"

namespace corvane {

namespace {

QString joinedPath(const QStringList& components)
{
    if (components.isEmpty())
        return {};
    // The root component is itself a slash, so a plain join would give //a/b.
    if (components.front() == QLatin1String("/"))
        return QLatin1Char('/') + components.mid(1).join(QLatin1Char('/'));
    return components.join(QLatin1Char('/'));
}

bool hasPathExtension(const QString& component)
{
    const auto dot = component.lastIndexOf(QLatin1Char('.'));
    // A leading dot, as in .config, or a trailing one does not count.
    return dot > 0 && dot < component.size() - 1;
}

} // namespace

std::optional<QUrl> commonDirectoryURL(const std::vector<QUrl>& urls)
{
    if (urls.empty())
        return std::nullopt;
    auto candidate = platform::pathComponents(urls.front().path());
    for (const auto& url : urls) {
        const auto other = platform::pathComponents(url.path());
        const auto a = candidate;
        // No early exit, as the lowest mismatch decides: /a/b/c.jpg and /a/x/c.jpg differ at 2,
        // which leaves /a.
        for (auto j = a.size() - 1; j >= 0; --j) {
            if (j >= other.size() || a[j] != other[j]) {
                // Deleting the last component of "/" leaves "/".
                while (candidate.size() > j && !(candidate.size() == 1 && candidate.front() == QLatin1String("/")))
                    candidate.removeLast();
            }
        }
    }
    if (!candidate.isEmpty() && candidate.back() != QLatin1String("/") && hasPathExtension(candidate.back()))
        candidate.removeLast();
    auto result = urls.front();
    result.setPath(joinedPath(candidate));
    return result;
}

} // namespace corvane
