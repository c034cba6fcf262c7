#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace platform {
class Bundle;
}

namespace quillory {

// One string table of a bundle: the JSON object "<table>.strings" among its
// resources, read once. A key the table lacks reads as the key itself.
class StringTable {
public:
    StringTable(const platform::Bundle& bundle, const QString& tableName);

    QString text(const QString& key) const;

private:
    QHash<QString, QString> texts;
};

} // namespace quillory
