#pragma once

#include "Quillory/release/AppLifeCycleHandler.h"

namespace quillory {

class ReleaseController;

// The kit's update and review service. This base offers nothing: no updater,
// no review prompt, no review page.
class UpdateManager : public AppLifeCycleHandler {
public:
    explicit UpdateManager(ReleaseController& releaseController);

    ReleaseController& releaseController() const { return owningController; }

    virtual bool hasReviewControl() const { return false; }
    virtual bool hasReviewPage() const { return false; }
    virtual bool hasUpdater() const { return false; }
    virtual bool showReviewControl() { return false; }
    virtual bool showReviewPage() { return false; }
    virtual bool showUpdater(bool inBackground);

    void applicationPreparesLaunch() override {}
    void applicationWillFinishLaunch() override {}
    void applicationDidFinishLaunch() override {}
    void applicationDidBecomeActive() override {}
    void applicationWillResignActive() override {}
    void applicationWillTerminate() override {}
    bool askCanQuitApplication() override { return true; }
    void handleEventsForBackgroundURLSession(const QString&, const std::function<void()>&) override {}
    bool handleSpecialURL(const QUrl&, const Options&) override { return false; }

private:
    ReleaseController& owningController;
};

} // namespace quillory
