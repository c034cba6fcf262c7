#include "Quillory/updates/FeedUpdater.h"

#include "Corvane/foundation/files/BundleInformation.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/updates/UpdateFeed.h"

#include <QtGui/QDesktopServices>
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
    // A check asked for while one runs is answered by that one.
    if (checking) {
        interactiveRequested = interactiveRequested || interactive;
        return;
    }
    if (!NetworkExchange::isPermittedAddress(feedURL, rules)) {
        if (interactive)
            reportFailure(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedNotSecureText")));
        return;
    }
    checking = true;
    interactiveRequested = interactive;
    const std::weak_ptr<bool> stillAlive = alive;
    NetworkExchange::send(QNetworkRequest(feedURL), std::nullopt, rules, [this, stillAlive](const NetworkExchange::Outcome& outcome) {
        if (stillAlive.expired())
            return;
        checking = false;
        const bool tellsOutcome = interactiveRequested;
        const std::optional<UpdateFeed> feed = outcome.transportError || outcome.answerTooLarge ? std::nullopt : UpdateFeed::parse(outcome.answer);
        if (!feed) {
            if (tellsOutcome)
                reportFailure(outcome.transportError.value_or(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedUnreadableText"))));
            return;
        }
        if (const auto newest = feed->newestAfter(currentVersion))
            offer(newest->version, newest->downloadPage);
        else if (tellsOutcome)
            tell(platform::Alert::Style::informational, QStringLiteral("UpdateUpToDateMessageText"),
                LocalizerDumbClass::localized(QStringLiteral("UpdateUpToDateInformativeText")));
    });
}

void FeedUpdater::offer(const corvane::BundleVersion& version, const QUrl& downloadPage)
{
    const platform::Alert alert{platform::Alert::Style::informational, LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableMessageText")),
        LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableInformativeText")).arg(version.rawValue(), shownHost(downloadPage)),
        {LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableOpenButtonTitle")),
            LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableLaterButtonTitle"))},
        nullptr};
    if (platform::AlertPresenter::shared().runModal(alert) != platform::ModalResponse::alertFirstButton)
        return;
    // The feed only lists https pages, so the desktop's answer is all that can fail.
    if (!QDesktopServices::openUrl(downloadPage))
        tell(platform::Alert::Style::warning, QStringLiteral("UpdateDownloadPageNotOpenedMessageText"),
            LocalizerDumbClass::localized(QStringLiteral("UpdateDownloadPageNotOpenedInformativeText")).arg(shownAddress(downloadPage)));
}

} // namespace quillory
