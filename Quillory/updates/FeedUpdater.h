#pragma once

#include "Corvane/foundation/dates/BundleVersion.h"
#include "Quillory/feedback/NetworkExchange.h"
#include "Quillory/updates/SoftwareUpdater.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <memory>

namespace quillory {

// The updater: reads the update feed over https, compares the newest release
// with the running version and offers to open that release's download page,
// in an alert of the shared alert presenter. It downloads and runs nothing.
// One check runs at a time; a check asked for meanwhile is answered by it.
// Automatic checks run in the background once a day while the application
// runs. Main thread only.
class FeedUpdater : public SoftwareUpdater {
public:
    static constexpr int automaticCheckIntervalMs = 24 * 3600 * 1000;

    // Without a version, the application's short version is the running one.
    explicit FeedUpdater(QUrl feedURL, std::optional<corvane::BundleVersion> currentVersion = std::nullopt, NetworkExchange::Rules rules = {});
    ~FeedUpdater() override;

    void setAutomaticallyChecksForUpdates(bool automatically) override;
    bool automaticallyChecksForUpdates() const override { return automaticTimer.isActive(); }
    void checkForUpdatesInBackground() override { check(false); }
    void checkForUpdates() override { check(true); }

private:
    void check(bool interactive);
    void offer(const corvane::BundleVersion& version, const QUrl& downloadPage);

    QUrl feedURL;
    corvane::BundleVersion currentVersion;
    NetworkExchange::Rules rules;
    QTimer automaticTimer;
    // Checks still running hold a weak view of this, so one that ends after the
    // updater is gone does nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool checking = false;
    // Whether the running check tells the user its outcome, whatever it is.
    bool interactiveRequested = false;
};

} // namespace quillory
