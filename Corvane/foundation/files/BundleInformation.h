#pragma once

#include "Corvane/foundation/dates/BundleVersion.h"
#include "Platform/foundation/Bundle.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QIcon>

#include <optional>

namespace corvane {

// Typed reads of a bundle's information values ("CFBundleName", the version
// strings, ...) and lookups of its resources by type.
class BundleInformation {
public:
    explicit BundleInformation(platform::Bundle bundle);
    static BundleInformation main();

    const platform::Bundle& bundle() const { return wrapped; }

    std::optional<QString> name() const;
    std::optional<QString> versionString() const;
    std::optional<QString> shortVersionString() const;
    std::optional<QString> longVersionString() const;
    // The short version string parsed; zero when there is none.
    BundleVersion version() const;
    // The desktop's icon for the application: the theme icon named like the
    // bundle identifier, as its desktop entry names it. None without a GUI
    // application or when the theme has no such icon.
    std::optional<QIcon> applicationIcon() const;

    // The information value under `key` when it is of that kind.
    std::optional<QString> string(const QString& key) const;
    std::optional<platform::PropertyListValue> number(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<QUrl> url(const QString& key) const;

    std::optional<QUrl> jsonURL(const QString& resourceName) const;
    std::optional<QUrl> rtfURL(const QString& resourceName) const;
    std::optional<QUrl> plistURL(const QString& resourceName, const QString& subdirectory = {}) const;
    std::optional<QUrl> htmlURL(const QString& resourceName, const QString& subdirectory = {}) const;

private:
    platform::Bundle wrapped;
};

} // namespace corvane
