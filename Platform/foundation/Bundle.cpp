/*
 * Answers questions about a bundle from JSON files and resource paths under one root. The
 * application's bundle is assembled anew from a cached dictionary and the Qt application object,
 * while library bundles and string tables are built on first request and kept in mutex-guarded
 * maps for the life of the process. The lookups build their paths from the root given at
 * construction and fall back to none, the key or a given text when nothing is found.
 */
#include "Platform/foundation/Bundle.h"

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <map>
#include <mutex>

namespace platform {

namespace {

// The string, number and Boolean values of a shipped "Info.json".
PropertyListValue::Dictionary shippedInformation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    PropertyListValue::Dictionary information;
    // Text that does not parse, or whose top level is no object, gives an empty object here, so
    // the result is the same as for a missing file. Nulls, arrays and nested objects are skipped
    // below.
    const auto object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto member = object.begin(); member != object.end(); ++member) {
        if (member->isString())
            information.emplace(member.key(), member->toString());
        else if (member->isBool())
            information.emplace(member.key(), member->toBool());
        else if (member->isDouble())
            information.emplace(member.key(), member->toDouble());
    }
    return information;
}

using StringTable = QHash<QString, QString>;

// The texts of the string table at `path`; empty when it is missing or no JSON object.
const StringTable& stringTable(const QString& path)
{
    static std::mutex mutex;
    static std::map<QString, StringTable> tables;
    // The lock is held through the file reading too, so two threads never load the same table
    // twice.
    const std::lock_guard lock(mutex);
    if (const auto found = tables.find(path); found != tables.end())
        return found->second;
    StringTable table;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const auto object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member->isString())
                table.insert(member.key(), member->toString());
        }
    }
    // A failed read is stored as an empty table, so the file is not tried again. The returned
    // reference outlives the lock because map nodes stay in place and no entry is removed or
    // changed.
    return tables.emplace(path, std::move(table)).first->second;
}

} // namespace

Bundle::Bundle(std::optional<QString> identifier_, PropertyListValue::Dictionary information_, QString resourceRoot_)
    : identifier(std::move(identifier_)), information(std::move(information_)), resourceRoot(std::move(resourceRoot_))
{
}

Bundle Bundle::main()
{
    static const PropertyListValue::Dictionary shipped = shippedInformation(QStringLiteral(":/Info.json"));
    // The overrides go into a copy, so the shipped values come back if the application's name or
    // version is later empty.
    auto information = shipped;
    if (!QCoreApplication::applicationName().isEmpty())
        information.insert_or_assign(QStringLiteral("CFBundleName"), QCoreApplication::applicationName());
    if (!QCoreApplication::applicationVersion().isEmpty())
        information.insert_or_assign(QStringLiteral("CFBundleShortVersionString"), QCoreApplication::applicationVersion());
    return Bundle(QString::fromLatin1(UserDefaults::standardSuiteName), std::move(information), QStringLiteral(":"));
}

const Bundle& Bundle::library(const QString& name)
{
    static std::mutex mutex;
    static std::map<QString, Bundle> libraries;
    const std::lock_guard lock(mutex);
    auto found = libraries.find(name);
    if (found == libraries.end()) {
        // For the name "Charts" the root is ":/Charts" and the information is read from
        // ":/Charts/Info.json".
        const QString root = QStringLiteral(":/") + name;
        auto information = shippedInformation(root + QStringLiteral("/Info.json"));
        // A library that ships no resources at all is no bundle of ours.
        std::optional<QString> identifier;
        if (QFileInfo(root).isDir())
            identifier = QStringLiteral("com.orvalent.") + name;
        // A shipped identifier replaces the derived one, but only when it is a string; otherwise
        // the derived one stands.
        if (const auto entry = information.find(QStringLiteral("CFBundleIdentifier")); entry != information.end() && entry->second.string())
            identifier = *entry->second.string();
        found = libraries.emplace(name, Bundle(identifier, std::move(information), root)).first;
    }
    // Callers may keep this reference: later insertions do not move map entries, and none is
    // erased.
    return found->second;
}

std::optional<PropertyListValue> Bundle::objectForInfoDictionaryKey(const QString& key) const
{
    const auto found = information.find(key);
    if (found == information.end())
        return std::nullopt;
    return found->second;
}

std::optional<QUrl> Bundle::urlForResource(const QString& name, const QString& extension, const QString& subdirectory) const
{
    // With root ":", subdirectory "icons", name "app" and extension "png", the path becomes
    // ":/icons/app.png" and the URL "qrc:/icons/app.png". An empty extension adds no dot.
    QString path = resourceRoot + QLatin1Char('/');
    if (!subdirectory.isEmpty())
        path += subdirectory + QLatin1Char('/');
    path += extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

QString Bundle::localizedString(const QString& key, const QString& value, const std::optional<QString>& tableName) const
{
    const QString path = resourceRoot + u'/' + tableName.value_or(QStringLiteral("Localizable")) + QStringLiteral(".json");
    const auto& table = stringTable(path);
    // A key whose stored text is empty still counts as found and gives that empty text; the
    // fallback is only for keys the table lacks.
    if (const auto found = table.find(key); found != table.end())
        return *found;
    return value.isEmpty() ? key : value;
}

} // namespace platform
