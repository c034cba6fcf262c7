#include "Quillory/updates/FeedUpdater.h"

#include "Corvane/foundation/files/BundleInformation.h"
#include "Quillory/release/KitBundle.h"
#include "Quillory/release/UrlOpening.h"
#include "Quillory/updates/DialogUpdateOfferPresenter.h"
#include "Quillory/updates/UpdateFeed.h"

#include <QtNetwork/QNetworkRequest>

namespace quillory {

FeedUpdater::FeedUpdater(QUrl feedURL_, std::shared_ptr<UpdateOfferPresenter> presenter_,
    std::optional<corvane::BundleVersion> currentVersion_, NetworkExchange::Rules rules_)
    : feedURL(std::move(feedURL_)),
      presenter(presenter_ ? std::move(presenter_) : std::make_shared<DialogUpdateOfferPresenter>()),
      currentVersion(currentVersion_.value_or(corvane::BundleInformation::main().version())),
      rules(rules_)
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
            presenter->reportFailure(KitBundle::localized(QStringLiteral("UpdateFeedNotSecureText")));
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
                presenter->reportFailure(outcome.transportError.value_or(KitBundle::localized(QStringLiteral("UpdateFeedUnreadableText"))));
            return;
        }
        const auto newest = feed->newestAfter(currentVersion);
        if (!newest) {
            if (interactive)
                presenter->reportUpToDate();
            return;
        }
        if (presenter->offerDownloadPage(newest->version.rawValue(), newest->downloadPage))
            openOptionalURL(newest->downloadPage);
    });
}

} // namespace quillory
