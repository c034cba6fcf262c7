#pragma once

#include "Quillory/release/AppLifeCycleHandler.h"

namespace quillory {

// A life-cycle handler that lets every event pass: it does nothing, lets the
// application quit, runs no background completion and takes no special URL.
// The kit's services start from it and answer what concerns them.
class QuietLifeCycleHandler : public AppLifeCycleHandler {
public:
    void applicationPreparesLaunch() override {}
    void applicationWillFinishLaunch() override {}
    void applicationDidFinishLaunch() override {}
    void applicationDidBecomeActive() override {}
    void applicationWillResignActive() override {}
    void applicationWillTerminate() override {}
    bool askCanQuitApplication() override { return true; }
    void handleEventsForBackgroundURLSession(const QString&, const std::function<void()>&) override {}
    bool handleSpecialURL(const QUrl&, const Options&) override { return false; }
};

} // namespace quillory
