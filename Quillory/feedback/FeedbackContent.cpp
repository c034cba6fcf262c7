/*
 * Turns one message into the JSON object that is posted, and checks raw numbers before they become
 * a kind. The message's own fields go in as they stand, while the platform and bundle facts are
 * asked of QYSystemProfile during the call.
 */
#include "Quillory/feedback/FeedbackContent.h"

#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/feedback/QYSystemProfile.h"

namespace quillory {

std::optional<FeedbackContent::Kind> FeedbackContent::kindFromRawValue(int value)
{
    // The bounds are the first and last values of Kind, so adding a kind means moving them: 3
    // gives newsletter, while 4 gives none, which safeKind turns into a bug report.
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<Kind>(value);
}

FeedbackContent::Kind FeedbackContent::safeKind(int value)
{
    return kindFromRawValue(value).value_or(Kind::bugReport);
}

QJsonObject FeedbackContent::dictionaryRepresentation(const platform::Bundle& bundle) const
{
    QJsonObject systemObject;
    // An unset profile still sends the "system" member, as an empty object.
    if (system) {
        for (const auto& [label, value] : *system)
            systemObject.insert(label, value);
    }
    QJsonObject body{
        {QLatin1String(QYPlatformKey), QYSystemProfile::platform()},
        {QLatin1String(QYPostBundleNameKey), QYSystemProfile::extendedBundleName(bundle)},
        {QLatin1String(QYPostLongVersionKey), QYSystemProfile::bundleLongVersion(bundle).value_or(QString())},
        {QLatin1String(QYPostShortVersionKey), QYSystemProfile::bundleShortVersion(bundle).value_or(QString())},
        {QLatin1String(QYPostBundleVersionKey), QYSystemProfile::bundleVersion(bundle).value_or(QString())},
        {QLatin1String(QYPostBestVersionKey), QYSystemProfile::bundleBestVersion(bundle).value_or(QString())},
        {QLatin1String(QYPostTypeKey), QString::number(rawValue(kind))},
        {QLatin1String(QYPostUserNameKey), userName},
        {QLatin1String(QYPostUserEmailKey), userEmail},
        {QLatin1String(QYPostMessageKey), message},
        {QLatin1String(QYPostSystemKey), systemObject},
    };
    // Base64 is plain ASCII, so going through Latin-1 loses nothing.
    if (console)
        body.insert(QLatin1String(QYPostConsoleKey), QString::fromLatin1(console->toUtf8().toBase64()));
    if (preferences)
        body.insert(QLatin1String(QYPostPreferencesKey), QString::fromLatin1(preferences->toUtf8().toBase64()));
    return body;
}

} // namespace quillory
