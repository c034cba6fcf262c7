#pragma once

#include "Platform/foundation/PropertyListValue.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace platform {

// A bundle: an identifier, an information dictionary and a folder of
// resources. The application's own bundle takes its name and version from the
// Qt application object, further information values from the resource
// ":/Info.json" when the application ships one, and its resources from the Qt
// resource system.
class Bundle {
public:
    // `resourceRoot` is a folder, or ":" for the Qt resources.
    Bundle(std::optional<QString> identifier, PropertyListValue::Dictionary information, QString resourceRoot);

    // Built afresh on each call, so it follows the application object's name and version.
    static Bundle main();
    // The bundle of one of our libraries, whatever code asks, read once per
    // process: information from ":/<name>/Info.json" when the library ships
    // one, identifier from its "CFBundleIdentifier" or "com.orvalent.<name>"
    // (none when the library ships no resources),
    // resources under its own Qt resource folder ":/<name>".
    static const Bundle& library(const QString& name);

    const std::optional<QString>& bundleIdentifier() const { return identifier; }
    std::optional<PropertyListValue> objectForInfoDictionaryKey(const QString& key) const;
    // "<root>/<subdirectory>/<name>.<extension>" when that file exists; "qrc:" URLs for Qt resources.
    std::optional<QUrl> urlForResource(const QString& name, const QString& extension, const QString& subdirectory = {}) const;
    // The text for `key` in the string table "<root>/<table>.json" (a JSON
    // object of texts by key; "Localizable" when no table is named). A key the
    // table lacks gives `value`, or the key itself when `value` is empty.
    // Tables are read once per process; any thread may ask.
    QString localizedString(const QString& key, const QString& value = {}, const std::optional<QString>& tableName = std::nullopt) const;

private:
    std::optional<QString> identifier;
    PropertyListValue::Dictionary information;
    QString resourceRoot;
};

} // namespace platform
