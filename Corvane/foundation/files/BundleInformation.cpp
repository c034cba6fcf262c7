/*
 * Reads typed facts out of a platform bundle, which is held by value. The text getters differ just
 * in their key and share `string`, which does the lookup and the kind test; `url` builds on
 * `string`, and `boolean` on `number`. A missing key and a value of the wrong kind give the same
 * empty result. Resource lookups skip the dictionary and ask the bundle with a fixed extension.
 */
#include "Corvane/foundation/files/BundleInformation.h"

#include <QtGui/QGuiApplication>

namespace corvane {

BundleInformation::BundleInformation(platform::Bundle bundle) : wrapped(std::move(bundle)) {}

BundleInformation BundleInformation::main()
{
    return BundleInformation(platform::Bundle::main());
}

std::optional<QString> BundleInformation::name() const
{
    return string(QStringLiteral("CFBundleName"));
}

std::optional<QString> BundleInformation::versionString() const
{
    return string(QStringLiteral("CFBundleVersion"));
}

std::optional<QString> BundleInformation::shortVersionString() const
{
    return string(QStringLiteral("CFBundleShortVersionString"));
}

std::optional<QString> BundleInformation::longVersionString() const
{
    return string(QStringLiteral("CFBundleLongVersionString"));
}

BundleVersion BundleInformation::version() const
{
    const auto text = shortVersionString();
    return text ? BundleVersion::fromString(*text) : BundleVersion::zero();
}

std::optional<QIcon> BundleInformation::applicationIcon() const
{
    // The identifier is tested first because the theme lookups dereference it. The cast gives null
    // both before an application object exists and for a plain QCoreApplication, so the icon theme
    // is not touched in either case.
    const auto& identifier = wrapped.bundleIdentifier();
    if (!identifier || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !QIcon::hasThemeIcon(*identifier))
        return std::nullopt;
    return QIcon::fromTheme(*identifier);
}

std::optional<QString> BundleInformation::string(const QString& key) const
{
    const auto value = wrapped.objectForInfoDictionaryKey(key);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

std::optional<platform::PropertyListValue> BundleInformation::number(const QString& key) const
{
    auto value = wrapped.objectForInfoDictionaryKey(key);
    if (!value || !value->isNumber())
        return std::nullopt;
    return value;
}

std::optional<bool> BundleInformation::boolean(const QString& key) const
{
    const auto value = number(key);
    if (!value)
        return std::nullopt;
    // `number` has already refused other kinds, so the real value is read untested. Zero is false
    // and other numbers are true: 2 and -1 both give true.
    return *value->numberAsReal() != 0;
}

std::optional<QUrl> BundleInformation::url(const QString& key) const
{
    const auto text = string(key);
    if (!text || text->isEmpty())
        return std::nullopt;
    // Strict parsing refuses malformed text, such as a stray "%", instead of mending it. A
    // relative reference like "page.html" still passes, so callers cannot count on a scheme.
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> BundleInformation::jsonURL(const QString& resourceName) const
{
    return wrapped.urlForResource(resourceName, QStringLiteral("json"));
}

std::optional<QUrl> BundleInformation::rtfURL(const QString& resourceName) const
{
    return wrapped.urlForResource(resourceName, QStringLiteral("rtf"));
}

std::optional<QUrl> BundleInformation::plistURL(const QString& resourceName, const QString& subdirectory) const
{
    return wrapped.urlForResource(resourceName, QStringLiteral("plist"), subdirectory);
}

std::optional<QUrl> BundleInformation::htmlURL(const QString& resourceName, const QString& subdirectory) const
{
    return wrapped.urlForResource(resourceName, QStringLiteral("html"), subdirectory);
}

} // namespace corvane
