/*
 * Passes application events on to the three services and holds back file URLs until launching is
 * done. Each event asks appLifeCycleHandlers() for the services, whose getters make the missing
 * ones, so the first event brings all three into being. Events without arguments go through
 * forEachHandler(), while those with arguments or an answer loop for themselves. setup() has to
 * come before applicationDidFinishLaunch(), because the waiting URLs are handed over there and are
 * dropped if no handler is stored.
 */
#include "Quillory/release/ReleaseController.h"

#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/updates/DesktopUpdateManager.h"

namespace quillory {

ReleaseController::ServiceMakers ReleaseController::ServiceMakers::standard()
{
    return {
        [](ReleaseController& controller) { return std::make_unique<DesktopUpdateManager>(controller); },
        [](ReleaseController& controller) { return std::make_unique<FeedbackReporter>(controller); },
        [](ReleaseController& controller) { return std::make_unique<MarketingManager>(controller); },
    };
}

ReleaseController& ReleaseController::shared()
{
    // Made once, on first access, for the life of the process.
    static ReleaseController* const instance = new ReleaseController(ServiceMakers::standard());
    // Held by a pointer that is never deleted, so neither the controller nor its services are
    // destroyed while the process exits.
    return *instance;
}

ReleaseController::ReleaseController(ServiceMakers makers_) : makers(std::move(makers_)) {}

// Defaulted here and not in the header, where the services are only declared: std::unique_ptr
// needs the complete types to delete them.
ReleaseController::~ReleaseController() = default;

platform::UserDefaults& ReleaseController::groupUserDefaults() const
{
    if (storedConfiguration && storedConfiguration->groupUserDefaults)
        return *storedConfiguration->groupUserDefaults;
    return platform::UserDefaults::standard();
}

FeedbackReporter& ReleaseController::feedbackReporter()
{
    // The field stays null until the maker returns. A maker that asked this getter for its own
    // service would therefore start a second one, and a maker that returned null would break the
    // dereference below. The same holds for the two getters that follow.
    if (!feedbackReporterService)
        feedbackReporterService = makers.feedbackReporter(*this);
    return *feedbackReporterService;
}

MarketingManager& ReleaseController::marketingManager()
{
    if (!marketingManagerService)
        marketingManagerService = makers.marketingManager(*this);
    return *marketingManagerService;
}

DesktopUpdateManager& ReleaseController::updateManager()
{
    if (!updateManagerService)
        updateManagerService = makers.updateManager(*this);
    return *updateManagerService;
}

void ReleaseController::setup(const ReleaseConfiguration& configuration_)
{
    // Services that already exist are not made again for the new configuration.
    storedConfiguration = configuration_;
}

void ReleaseController::openPendingFileURLs()
{
    if (pendingFileURLs.empty())
        return;
    // Taken out first, so the handler sees a settled list.
    const std::vector<QUrl> urls = std::exchange(pendingFileURLs, {});
    // A URL registered from inside the handler lands in the emptied list, so this batch is not
    // handed over twice.
    if (storedConfiguration && storedConfiguration->openFileURLsHandler)
        storedConfiguration->openFileURLsHandler(urls);
}

void ReleaseController::registerFileURLsToOpen(const std::vector<QUrl>& urls)
{
    pendingFileURLs.insert(pendingFileURLs.end(), urls.begin(), urls.end());
    if (launched)
        openPendingFileURLs();
}

std::vector<AppLifeCycleHandler*> ReleaseController::appLifeCycleHandlers()
{
    // A braced list is evaluated from left to right, so missing services are also made in this
    // order.
    return {&updateManager(), &feedbackReporter(), &marketingManager()};
}

void ReleaseController::forEachHandler(void (AppLifeCycleHandler::*event)())
{
    for (AppLifeCycleHandler* handler : appLifeCycleHandlers())
        (handler->*event)();
}

void ReleaseController::applicationWillFinishLaunch()
{
    forEachHandler(&AppLifeCycleHandler::applicationPreparesLaunch);
    forEachHandler(&AppLifeCycleHandler::applicationWillFinishLaunch);
}

void ReleaseController::applicationDidFinishLaunch()
{
    // Set before the handlers run, so a URL that one of them registers is opened at once instead
    // of waiting for the last line.
    launched = true;
    forEachHandler(&AppLifeCycleHandler::applicationDidFinishLaunch);
    openPendingFileURLs();
}

void ReleaseController::applicationDidBecomeActive()
{
    forEachHandler(&AppLifeCycleHandler::applicationDidBecomeActive);
}

void ReleaseController::applicationWillResignActive()
{
    forEachHandler(&AppLifeCycleHandler::applicationWillResignActive);
}

void ReleaseController::applicationWillTerminate()
{
    forEachHandler(&AppLifeCycleHandler::applicationWillTerminate);
}

bool ReleaseController::askCanQuitApplication()
{
    for (AppLifeCycleHandler* handler : appLifeCycleHandlers()) {
        if (!handler->askCanQuitApplication())
            return false;
    }
    return true;
}

void ReleaseController::handleEventsForBackgroundURLSession(const QString& identifier, const std::function<void()>& completion)
{
    for (AppLifeCycleHandler* handler : appLifeCycleHandlers())
        handler->handleEventsForBackgroundURLSession(identifier, completion);
}

bool ReleaseController::handleSpecialURL(const QUrl& url, const AppLifeCycleHandler::Options& options)
{
    for (AppLifeCycleHandler* handler : appLifeCycleHandlers()) {
        if (handler->handleSpecialURL(url, options))
            return true;
    }
    return false;
}

} // namespace quillory
