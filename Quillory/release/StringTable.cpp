/*
 * Fills a hash from a JSON resource in the constructor; a missing resource, an unreadable file or
 * malformed JSON leaves it empty, and text() then answers with the key.
 */
#include "Quillory/release/StringTable.h"

#include "Platform/foundation/Bundle.h"
#include "Quillory/release/KitBundle.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace quillory {

StringTable::StringTable(const platform::Bundle& bundle, const QString& tableName)
{
    const auto url = bundle.urlForResource(tableName, QStringLiteral("strings"));
    if (!url)
        return;
    QFile file(KitBundle::filePath(*url));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        // Entries of other types are skipped, so their keys read as missing.
        if (entry->isString())
            texts.insert(entry.key(), entry->toString());
    }
}

QString StringTable::text(const QString& key) const
{
    return texts.value(key, key);
}

} // namespace quillory
