#pragma once

#include "Quillory/release/AppLifeCycleHandler.h"
#include "Quillory/release/ReleaseConfiguration.h"

#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace quillory {

class DesktopUpdateManager;
class FeedbackReporter;
class MarketingManager;

// The kit's one entry point. The application hands it the configuration and
// forwards its life-cycle events; the controller fans each event out to its
// three services (update manager, feedback reporter, marketing manager, in
// that order), made on first use and kept for the process. File URLs that
// arrive before launching has finished wait until it has.
// Main thread only, apart from the first access to `shared()`.
class ReleaseController {
public:
    // How the three services are made; tests give their own.
    struct ServiceMakers {
        std::function<std::unique_ptr<DesktopUpdateManager>(ReleaseController&)> updateManager;
        std::function<std::unique_ptr<FeedbackReporter>(ReleaseController&)> feedbackReporter;
        std::function<std::unique_ptr<MarketingManager>(ReleaseController&)> marketingManager;

        static ServiceMakers standard();
    };

    static ReleaseController& shared();

    // A controller of its own, for tests; the application uses `shared()`.
    explicit ReleaseController(ServiceMakers makers);
    virtual ~ReleaseController();
    ReleaseController(const ReleaseController&) = delete;
    ReleaseController& operator=(const ReleaseController&) = delete;

    virtual const std::vector<QUrl>& fileURLsToHandle() const { return pendingFileURLs; }
    virtual bool isAppLaunched() const { return launched; }
    virtual const std::optional<ReleaseConfiguration>& configuration() const { return storedConfiguration; }
    // The configuration's app-group suite, else the standard user defaults.
    virtual platform::UserDefaults& groupUserDefaults() const;
    virtual FeedbackReporter& feedbackReporter();
    virtual MarketingManager& marketingManager();
    virtual DesktopUpdateManager& updateManager();
    // Keeps a copy; a later call replaces it.
    virtual void setup(const ReleaseConfiguration& configuration);
    // Hands the waiting URLs to the configuration's handler, then forgets them
    // (also when there is no handler).
    virtual void openPendingFileURLs();
    // Queues the URLs; after launching they are handed over at once.
    virtual void registerFileURLsToOpen(const std::vector<QUrl>& urls);

    // Always the three services, in fan-out order; makes any that is missing.
    std::vector<AppLifeCycleHandler*> appLifeCycleHandlers();

    // Two passes: every handler prepares before any handler's will-finish step.
    void applicationWillFinishLaunch();
    void applicationDidFinishLaunch();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationWillTerminate();
    // False at the first handler that refuses; later handlers are not asked.
    bool askCanQuitApplication();
    void handleEventsForBackgroundURLSession(const QString& identifier, const std::function<void()>& completion);
    // True once a handler took the URL; later handlers are not asked.
    bool handleSpecialURL(const QUrl& url, const AppLifeCycleHandler::Options& options);

private:
    void forEachHandler(void (AppLifeCycleHandler::*event)());

    ServiceMakers makers;
    std::vector<QUrl> pendingFileURLs;
    bool launched = false;
    std::optional<ReleaseConfiguration> storedConfiguration;
    std::unique_ptr<FeedbackReporter> feedbackReporterService;
    std::unique_ptr<MarketingManager> marketingManagerService;
    std::unique_ptr<DesktopUpdateManager> updateManagerService;
};

} // namespace quillory
