#include "Quillory/updates/FeedUpdater.h"

#include "Corvane/foundation/files/BundleInformation.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/updates/UpdateFeed.h"

#include <QtNetwork/QNetworkRequest>

namespace quillory {

namespace {

void tell(platform::Alert::Style style, const QString& messageKey, const QString& informativeText)
{
    platform::AlertPresenter::shared().runModal({style, LocalizerDumbClass::localized(messageKey), informativeText,
        {LocalizerDumbClass::localized(QStringLiteral("UpdateOKButtonTitle"))}, nullptr});
}

void reportFailure(const QString& reason)
{
    tell(platform::Alert::Style::warning, QStringLiteral("UpdateCheckFailedMessageText"), reason);
}

} // namespace

FeedUpdater::FeedUpdater(QUrl feedURL_, std::optional<corvane::BundleVersion> currentVersion_, NetworkExchange::Rules rules_)
    : feedURL(std::move(feedURL_)), currentVersion(currentVersion_.value_or(corvane::BundleInformation::main().version())), rules(rules_)
{
    automaticTimer.setInterval(automaticCheckIntervalMs);
    QObject::connect(&automaticTimer, &QTimer::timeout, [this] { checkForUpdatesInBackground(); });
}

FeedUpdater::~FeedUpdater()
{
    *alive = false;
}

void FeedUpdater::setAutomaticallyChecksForUpdates(bool automatically)
{
    if (automatically)
        automaticTimer.start();
    else
        automaticTimer.stop();
}

void FeedUpdater::check(bool interactive)
{
    if (checking)
        return;
    if (!NetworkExchange::isPermittedAddress(feedURL, rules)) {
        if (interactive)
            reportFailure(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedNotSecureText")));
        return;
    }
    checking = true;
    const std::weak_ptr<bool> stillAlive = alive;
    NetworkExchange::send(QNetworkRequest(feedURL), std::nullopt, rules, [this, stillAlive, interactive](const NetworkExchange::Outcome& outcome) {
        if (stillAlive.expired())
            return;
        checking = false;
        const std::optional<UpdateFeed> feed = outcome.transportError || outcome.answerTooLarge ? std::nullopt : UpdateFeed::parse(outcome.answer);
        if (!feed) {
            if (interactive)
                reportFailure(outcome.transportError.value_or(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedUnreadableText"))));
            return;
        }
        if (const auto newest = feed->newestAfter(currentVersion))
            offer(newest->version, newest->downloadPage);
        else if (interactive)
            tell(platform::Alert::Style::informational, QStringLiteral("UpdateUpToDateMessageText"),
                LocalizerDumbClass::localized(QStringLiteral("UpdateUpToDateInformativeText")));
    });
}

void FeedUpdater::offer(const corvane::BundleVersion& version, const QUrl& downloadPage)
{
    const platform::Alert alert{platform::Alert::Style::informational, LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableMessageText")),
        LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableInformativeText")).arg(version.rawValue(), downloadPage.host()),
        {LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableOpenButtonTitle")),
            LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableLaterButtonTitle"))},
        nullptr};
    if (platform::AlertPresenter::shared().runModal(alert) == platform::ModalResponse::alertFirstButton)
        openOptionalURL(downloadPage);
}

} // namespace quillory
