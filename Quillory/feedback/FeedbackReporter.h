#pragma once

#include "Quillory/release/AppLifeCycleHandler.h"

namespace quillory {

class ReleaseController;

// The kit's contact service, one of the owningController's three life-cycle
// handlers. With none of its windows open it lets the application quit.
class FeedbackReporter : public AppLifeCycleHandler {
public:
    explicit FeedbackReporter(ReleaseController& releaseController);

    ReleaseController& releaseController() const { return owningController; }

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
