/*
 * Sets the configuration's computed defaults and derives store addresses from the application's
 * identifiers.
 */
#include "Quillory/release/ReleaseConfiguration.h"

#include "Corvane/foundation/dates/DateHelpers.h"
#include "Quillory/feedback/FeedbackKeys.h"

namespace quillory {

namespace {

const QString storePagePrefix = QStringLiteral("https://apps.apple.com/app/id");
const QString reviewSuffix = QStringLiteral("?action=write-review");

std::optional<QUrl> storeAddress(const std::optional<QString>& identifier, const QString& suffix)
{
    if (!identifier)
        return std::nullopt;
    // Identifier "123" gives an address ending in "id123", or in "id123?action=write-review" with
    // the review suffix. Strict parsing turns a malformed identifier, such as one with a "%" not
    // followed by two hex digits, into none instead of a repaired address.
    const QUrl url(storePagePrefix + *identifier + suffix, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

// The log date is fixed when the configuration is made and does not move on with the clock; the
// current time stands in if yesterday cannot be worked out.
ReleaseConfiguration::ReleaseConfiguration()
    : feedbackExcludedKeys{QString::fromLatin1(QYUserNameKey), QString::fromLatin1(QYUserEmailKey)},
      feedbackConsoleLogDate(corvane::yesterday().value_or(QDateTime::currentDateTime()))
{
}

std::optional<QUrl> ReleaseConfiguration::freeAppleStoreURL() const
{
    return storeAddress(freeAppleStoreID, {});
}

std::optional<QUrl> ReleaseConfiguration::freeAppleStoreReviewURL() const
{
    return storeAddress(freeAppleStoreID, reviewSuffix);
}

std::optional<QUrl> ReleaseConfiguration::paidAppleStoreURL() const
{
    return storeAddress(paidAppleStoreID, {});
}

std::optional<QUrl> ReleaseConfiguration::paidAppleStoreReviewURL() const
{
    return storeAddress(paidAppleStoreID, reviewSuffix);
}

std::optional<QString> ReleaseConfiguration::builtFeedbackKey()
{
    // QStringLiteral needs a literal, so the build must define the macro as a quoted string. The
    // constructor does not copy this key into feedbackKey; that is up to whoever fills the
    // configuration.
    const QString key = QStringLiteral(VELLORA_FEEDBACK_KEY);
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

} // namespace quillory
