/*
 * Gives access to the kit's resource bundle, its localized texts and the paths of its resources.
 */
#include "Quillory/release/KitBundle.h"

#include "Platform/foundation/Bundle.h"
#include "Quillory/release/StringTable.h"

namespace quillory {

const platform::Bundle& KitBundle::bundle()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const platform::Bundle kit(QStringLiteral("com.orvalent.Quillory"), {}, QStringLiteral(":/Quillory"));
    return kit;
}

QString KitBundle::localized(const QString& key)
{
    static const StringTable table(bundle(), QStringLiteral("Localizable"));
    return table.text(key);
}

QString KitBundle::filePath(const QUrl& resourceURL)
{
    // File readers know Qt resources by a leading colon: "qrc:/Quillory/a.html" becomes
    // ":/Quillory/a.html".
    if (resourceURL.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + resourceURL.path();
    return resourceURL.toLocalFile();
}

} // namespace quillory
