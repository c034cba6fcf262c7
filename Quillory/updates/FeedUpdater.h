#pragma once

#include "Quillory/feedback/NetworkExchange.h"
#include "Quillory/updates/FeedVersion.h"
#include "Quillory/updates/SoftwareUpdater.h"
#include "Quillory/updates/UpdateFeed.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quillory {

// When the last update check ran, in the standard user defaults.
inline constexpr const char* QYLastUpdateCheckDateKey = "VoxtrelLastUpdateCheckDate";

// The updater: reads the update feed over https, compares the newest release
// with the running version and offers to open that release's download page,
// in an alert of the shared alert presenter; a newer release that cannot be
// offered is told, with the reason. It downloads and runs nothing.
// One check runs at a time; a check asked for meanwhile is answered by it.
// Automatic checks run in the background once a day: every check records
// when it ran, so a launch a day or more after the last check checks at once,
// and one before that waits for the rest of the day. Main thread only; the
// feed is read on a pool thread.
class FeedUpdater : public SoftwareUpdater {
public:
    static constexpr int automaticCheckIntervalMs = 24 * 3600 * 1000;

    using Clock = std::function<QDateTime()>;

    // Without a version, the application's short version is the running one;
    // `clock` tells the time checks are recorded at (by default, the current time).
    explicit FeedUpdater(QUrl feedURL, std::optional<FeedVersion> currentVersion = std::nullopt, NetworkExchange::Rules rules = {},
        Clock clock = {});
    ~FeedUpdater() override;

    void setAutomaticallyChecksForUpdates(bool automatically) override;
    bool automaticallyChecksForUpdates() const override { return automaticTimer.isActive(); }
    void checkForUpdatesInBackground() override { check(false); }
    void checkForUpdates() override { check(true); }

private:
    void check(bool interactive);
    // Reads the answer to the running check on a pool thread: a feed near
    // the largest answer takes long enough to read to hold the window.
    void readAnswer(const NetworkExchange::Outcome& outcome);
    // Ends the running check with the feed read, or without one and the
    // transport's reason, if any; told when the user asked.
    void checkDidEnd(const std::optional<UpdateFeed>& feed, const std::optional<QString>& transportError);
    void offer(const FeedVersion& version, const QUrl& downloadPage);
    // A newer release that is never offered, and why.
    void tellUnoffered(const FeedVersion& version, UpdateFeed::Unofferable reason);
    // Checks now when a day or more has passed since the last check, else
    // when it has.
    void scheduleAutomaticCheck();

    QUrl feedURL;
    FeedVersion currentVersion;
    NetworkExchange::Rules rules;
    Clock clock;
    QTimer automaticTimer;
    // Checks still running hold a weak view of this, so one that ends after the
    // updater is gone does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool checking = false;
    // Whether the running check tells the user its outcome, whatever it is.
    bool interactiveRequested = false;
};

} // namespace quillory
