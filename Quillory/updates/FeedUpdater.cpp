/*
 * Runs update checks from the request to the alert the user sees. A check, asked for by the user
 * or by the timer, passes through check(), which sends the request; the answer is parsed on a pool
 * thread and comes back to the main thread, where checkDidEnd() picks what to tell. The flags
 * checking and interactiveRequested describe the one running check and are touched on the main
 * thread only. Callbacks that may outlast the updater test a weak pointer before they use it.
 */
#include "Quillory/updates/FeedUpdater.h"

#include "Corvane/foundation/dates/DateHelpers.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Corvane/foundation/files/BundleInformation.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/UrlOpening.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>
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

QString reasonKey(UpdateFeed::Unofferable reason)
{
    switch (reason) {
    case UpdateFeed::Unofferable::unreadableVersion:
        return QStringLiteral("UpdateVersionUnreadableText");
    case UpdateFeed::Unofferable::notAnAddress:
        return QStringLiteral("UpdateLinkNotAnAddressText");
    case UpdateFeed::Unofferable::notSecureWebPage:
        return QStringLiteral("UpdateLinkNotSecureText");
    case UpdateFeed::Unofferable::noHost:
        return QStringLiteral("UpdateLinkNoHostText");
    case UpdateFeed::Unofferable::signsIn:
        return QStringLiteral("UpdateLinkSignsInText");
    }
    // Reached only by a value outside the enumeration, as each named reason returns above.
    return {};
}

// The application's short version; 0 when it has none the feed's way of
// writing versions can read.
FeedVersion runningVersion()
{
    const auto written = corvane::BundleInformation::main().shortVersionString();
    // The text "0" can always be read, so dereferencing it is valid. Against it, a release with
    // any part above zero counts as newer.
    return FeedVersion::fromString(written.value_or(QString())).value_or(*FeedVersion::fromString(QStringLiteral("0")));
}

} // namespace

FeedUpdater::FeedUpdater(QUrl feedURL_, std::optional<FeedVersion> currentVersion_, NetworkExchange::Rules rules_, Clock clock_)
    : feedURL(std::move(feedURL_))
    , currentVersion(currentVersion_.value_or(runningVersion()))
    , rules(rules_)
    , clock(clock_ ? std::move(clock_) : Clock(&corvane::now))
{
    // The timer is a member, so the connection and its captured this end with the updater. Nothing
    // starts the timer here; automatic checks begin with setAutomaticallyChecksForUpdates(true).
    QObject::connect(&automaticTimer, &QTimer::timeout, [this] { checkForUpdatesInBackground(); });
}

FeedUpdater::~FeedUpdater()
{
    *alive = false;
}

// The timer's running state is the setting itself; no separate flag is kept. Switching off stops
// later automatic checks but leaves a check already sent to finish.
void FeedUpdater::setAutomaticallyChecksForUpdates(bool automatically)
{
    if (automatically)
        scheduleAutomaticCheck();
    else
        automaticTimer.stop();
}

void FeedUpdater::scheduleAutomaticCheck()
{
    const std::optional<QDateTime> lastCheck = corvane::TypedUserDefaults::standard().date(QYLastUpdateCheckDateKey);
    // With no recorded check a full interval counts as passed, so the first check runs at once.
    const qint64 sinceLastCheck = lastCheck ? lastCheck->msecsTo(clock()) : automaticCheckIntervalMs;
    // A last check in the future is a clock set back: it does not put checks off.
    if (sinceLastCheck < 0 || sinceLastCheck >= automaticCheckIntervalMs) {
        // Started before the check, so automatic checks stay on even when check() returns early.
        automaticTimer.start(automaticCheckIntervalMs);
        checkForUpdatesInBackground();
    } else {
        // Here the elapsed time is at least 0 and below the interval, so the remainder is positive
        // and fits an int. A last check 20 hours ago leaves 86,400,000 - 72,000,000 = 14,400,000
        // ms, or 4 hours.
        automaticTimer.start(static_cast<int>(automaticCheckIntervalMs - sinceLastCheck));
    }
}

void FeedUpdater::check(bool interactive)
{
    // A check asked for while one runs is answered by that one.
    if (checking) {
        // The flag is only raised here, never lowered: a background request cannot silence a check
        // the user is waiting for.
        interactiveRequested = interactiveRequested || interactive;
        return;
    }
    // Refused before any state changes: no check is marked as running and no date is recorded. A
    // background check ends here silently.
    if (!NetworkExchange::isPermittedAddress(feedURL, rules)) {
        if (interactive)
            reportFailure(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedNotSecureText")));
        return;
    }
    checking = true;
    interactiveRequested = interactive;
    // Recorded before the request is sent, so a check that fails also counts and the next
    // automatic one waits its full interval.
    corvane::TypedUserDefaults::standard().set(clock(), QYLastUpdateCheckDateKey);
    // The next automatic check is a day after this one.
    if (automaticTimer.isActive())
        automaticTimer.start(automaticCheckIntervalMs);
    // The callback holds a weak pointer because a shared one would keep the flag alive and the
    // test below would never see the updater gone.
    const std::weak_ptr<bool> stillAlive = alive;
    NetworkExchange::send(QNetworkRequest(feedURL), std::nullopt, rules, [this, stillAlive](const NetworkExchange::Outcome& outcome) {
        if (!stillAlive.expired())
            readAnswer(outcome);
    });
}

void FeedUpdater::readAnswer(const NetworkExchange::Outcome& outcome)
{
    // An answer that is too large without a transport error carries no reason, so checkDidEnd()
    // falls back to the text for an unreadable feed.
    if (outcome.transportError || outcome.answerTooLarge) {
        checkDidEnd(std::nullopt, outcome.transportError);
        return;
    }
    // The pool thread only parses its own copy of the answer and passes this along unused. The
    // weak pointer is tested back on the main thread, where the updater is also destroyed, so it
    // cannot vanish between the test and the call.
    platform::workPool().start([this, stillAlive = std::weak_ptr<bool>(alive), answer = outcome.answer] {
        std::optional<UpdateFeed> feed = UpdateFeed::parse(answer);
        platform::MainThread::async([this, stillAlive, feed = std::move(feed)] {
            if (!stillAlive.expired())
                checkDidEnd(feed, std::nullopt);
        });
    });
}

void FeedUpdater::checkDidEnd(const std::optional<UpdateFeed>& feed, const std::optional<QString>& transportError)
{
    // Cleared before any alert: the alerts below are modal, and a check asked for while one is
    // open starts afresh instead of being taken for part of this one.
    checking = false;
    // Copied first, since a check started during an alert overwrites the member.
    const bool tellsOutcome = interactiveRequested;
    if (!feed) {
        if (tellsOutcome)
            reportFailure(transportError.value_or(LocalizerDumbClass::localized(QStringLiteral("UpdateFeedUnreadableText"))));
        return;
    }
    // A newer release is told in any check, whether it can be offered or not.
    if (const auto newest = feed->newestAfter(currentVersion)) {
        // An unofferable release arrives here only when no newer one can be offered. With 1.0
        // running, an offerable 1.1 is chosen over an unofferable 2.0.
        if (newest->unofferable)
            tellUnoffered(newest->version, *newest->unofferable);
        else
            offer(newest->version, newest->downloadPage);
    } else if (tellsOutcome) {
        tell(platform::Alert::Style::informational, QStringLiteral("UpdateUpToDateMessageText"),
            LocalizerDumbClass::localized(QStringLiteral("UpdateUpToDateInformativeText")));
    }
}

void FeedUpdater::offer(const FeedVersion& version, const QUrl& downloadPage)
{
    const platform::Alert alert{platform::Alert::Style::informational, LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableMessageText")),
        LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableInformativeText")).arg(version.text(), shownHost(downloadPage)),
        {LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableOpenButtonTitle")),
            LocalizerDumbClass::localized(QStringLiteral("UpdateAvailableLaterButtonTitle"))},
        nullptr};
    // The result is matched by position, so the open button must stay first in the alert's list.
    if (platform::AlertPresenter::shared().runModal(alert) != platform::ModalResponse::alertFirstButton)
        return;
    // The feed only offers https pages, so the desktop's answer is all that can fail.
    if (!QDesktopServices::openUrl(downloadPage))
        tell(platform::Alert::Style::warning, QStringLiteral("UpdateDownloadPageNotOpenedMessageText"),
            LocalizerDumbClass::localized(QStringLiteral("UpdateDownloadPageNotOpenedInformativeText")).arg(shownAddress(downloadPage)));
}

void FeedUpdater::tellUnoffered(const FeedVersion& version, UpdateFeed::Unofferable reason)
{
    tell(platform::Alert::Style::warning, QStringLiteral("UpdateNotOfferedMessageText"),
        LocalizerDumbClass::localized(QStringLiteral("UpdateNotOfferedInformativeText"))
            .arg(version.text(), LocalizerDumbClass::localized(reasonKey(reason))));
}

} // namespace quillory
