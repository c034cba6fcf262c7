#include "Platform/foundation/Bundle.h"

#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <map>
#include <mutex>

namespace platform {

namespace {

QJsonObject jsonObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The string, number and Boolean values of a shipped information file.
PropertyListValue::Dictionary shippedInformation(const QString& path = QStringLiteral(":/Info.json"))
{
    PropertyListValue::Dictionary information;
    const auto object = jsonObject(path);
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

} // namespace

Bundle::Bundle(std::optional<QString> identifier_, PropertyListValue::Dictionary information_, QString resourceRoot_)
    : identifier(std::move(identifier_)), information(std::move(information_)), resourceRoot(std::move(resourceRoot_))
{
}

Bundle Bundle::main()
{
    static const PropertyListValue::Dictionary shipped = shippedInformation();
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
        const QString root = QStringLiteral(":/") + name;
        auto information = shippedInformation(root + QStringLiteral("/Info.json"));
        std::optional<QString> identifier;
        if (const auto entry = information.find(QStringLiteral("CFBundleIdentifier")); entry != information.end() && entry->second.string())
            identifier = *entry->second.string();
        found = libraries.emplace(name, Bundle(identifier, std::move(information), root)).first;
    }
    return found->second;
}

QString Bundle::localizedString(const QString& key, const QString& defaultValue, const QString& table) const
{
    const QString tableName = table.isEmpty() ? QStringLiteral("Localizable") : table;
    const QString path = resourceRoot + QLatin1Char('/') + tableName + QStringLiteral(".strings");
    // Tables are read once per process and kept.
    static std::mutex mutex;
    static std::map<QString, QJsonObject> tables;
    QJsonValue text;
    {
        const std::lock_guard lock(mutex);
        auto loaded = tables.find(path);
        if (loaded == tables.end())
            loaded = tables.emplace(path, jsonObject(path)).first;
        text = loaded->second.value(key);
    }
    if (text.isString())
        return text.toString();
    return defaultValue.isEmpty() ? key : defaultValue;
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

} // namespace platform
