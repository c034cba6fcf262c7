/*
 * Checks how the release controller passes application events on to its update, feedback and
 * marketing services. The services are wrapped so that each event they receive goes into one
 * shared log, and the tests compare that log with the expected order. File URLs take their own
 * path: they wait in the controller until launch has finished, then go to the configured handler,
 * which writes to the same log. Further tests cover the standard services, the choice of defaults
 * store and the shared controller.
 */
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/DesktopUpdateManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QStringList>

using namespace quillory;

namespace {

using Log = std::vector<std::string>;

// Writes each life-cycle event it receives into a shared log as "<who>.<event>".
template <typename Service>
class Logging : public Service {
public:
    // The log belongs to the caller and is held by reference, so it must outlive the service. The
    // last argument only sets the answer to the quit question.
    Logging(ReleaseController& controller, std::string name_, Log& log_, bool canQuit_ = true)
        : Service(controller), name(std::move(name_)), log(log_), canQuit(canQuit_)
    {
    }

    // These overrides replace the service's own handling and do not call it, so the tests see the
    // order of events without the real start-up work.
    void applicationPreparesLaunch() override { note("prepare"); }
    void applicationWillFinishLaunch() override { note("willFinish"); }
    void applicationDidFinishLaunch() override { note("didFinish"); }
    void applicationDidBecomeActive() override { note("active"); }
    void applicationWillResignActive() override { note("resign"); }
    void applicationWillTerminate() override { note("terminate"); }
    bool askCanQuitApplication() override
    {
        // Noted before answering, so a service that refuses still appears in the log.
        note("quit?");
        return canQuit;
    }
    bool handleSpecialURL(const QUrl& url, const AppLifeCycleHandler::Options& options) override
    {
        note("special");
        // Unlike the events above, this goes on to the real service, so the controller's result
        // reflects the service's own answer.
        return Service::handleSpecialURL(url, options);
    }

private:
    void note(const std::string& event) { log.push_back(name + "." + event); }

    std::string name;
    Log& log;
    bool canQuit;
};

struct ReleaseKit {
    // Only the feedback service can be made to refuse quitting. It is the middle of the three, so
    // a refusal shows both that the one before it was asked and that the one after it was not.
    explicit ReleaseKit(bool feedbackCanQuit = true)
        : controller({
              [this](ReleaseController& owner) { return std::make_unique<Logging<DesktopUpdateManager>>(owner, "update", log); },
              [this, feedbackCanQuit](ReleaseController& owner) {
                  return std::make_unique<Logging<FeedbackReporter>>(owner, "feedback", log, feedbackCanQuit);
              },
              [this](ReleaseController& owner) { return std::make_unique<Logging<MarketingManager>>(owner, "marketing", log); },
          })
    {
    }

    // Configured with a handler that logs the URLs it is handed.
    void setupWithOpener()
    {
        ReleaseConfiguration configuration;
        // The handler refers to this kit, so it may only be called while the kit is alive.
        configuration.openFileURLsHandler = [this](const std::vector<QUrl>& urls) {
            QStringList names;
            for (const QUrl& url : urls)
                names << url.fileName();
            // One entry for each call, with the file names joined: /photos/a and /photos/b in one
            // call give "open:a,b", while two calls would give two entries.
            log.push_back("open:" + names.join(QLatin1Char(',')).toStdString());
        };
        controller.setup(configuration);
    }

    // The log is declared before the controller because the services write to it: members are
    // built in this order and destroyed in reverse, so the log is there for as long as they are.
    Log log;
    ReleaseController controller;
};

// Only the last part of each path reaches the log, and the tests do not need the folders to exist.
const std::vector<QUrl> twoFolders{QUrl::fromLocalFile(QStringLiteral("/photos/a")), QUrl::fromLocalFile(QStringLiteral("/photos/b"))};

} // namespace

TEST(ReleaseControllerTests, WillFinishLaunchingPreparesEveryHandlerBeforeAnyFinishes)
{
    ReleaseKit kit;
    // One call makes two rounds over the services, so a handler may rely on the others having
    // prepared by the time it is told that launching will finish.
    kit.controller.applicationWillFinishLaunch();
    EXPECT_THAT(kit.log, testing::ElementsAre("update.prepare", "feedback.prepare", "marketing.prepare", "update.willFinish",
                             "feedback.willFinish", "marketing.willFinish"));
}

TEST(ReleaseControllerTests, EveryOtherEventReachesTheHandlersInFanOutOrder)
{
    ReleaseKit kit;
    kit.controller.applicationDidBecomeActive();
    kit.controller.applicationWillResignActive();
    kit.controller.applicationWillTerminate();
    // A service that declines does not end the round, so the URL gets as far as the marketing
    // service before the controller answers no.
    EXPECT_FALSE(kit.controller.handleSpecialURL(QUrl(QStringLiteral("vellora://open")), {}));
    EXPECT_THAT(kit.log, testing::ElementsAre("update.active", "feedback.active", "marketing.active", "update.resign", "feedback.resign",
                             "marketing.resign", "update.terminate", "feedback.terminate", "marketing.terminate", "update.special",
                             "feedback.special", "marketing.special"));
}

TEST(ReleaseControllerTests, HandlersAreTheSameThreeServicesOnEveryRead)
{
    ReleaseKit kit;
    const auto first = kit.controller.appLifeCycleHandlers();
    const auto second = kit.controller.appLifeCycleHandlers();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, second);
    // The casts bring each service to the handler type held in the list, so the addresses compare
    // as the same base. The positions matter, because they set the order of every round.
    EXPECT_EQ(first[0], static_cast<AppLifeCycleHandler*>(&kit.controller.updateManager()));
    EXPECT_EQ(first[1], static_cast<AppLifeCycleHandler*>(&kit.controller.feedbackReporter()));
    EXPECT_EQ(first[2], static_cast<AppLifeCycleHandler*>(&kit.controller.marketingManager()));
}

TEST(ReleaseControllerTests, EarlyFileURLsArriveOnceInOrderAfterEveryDidFinish)
{
    ReleaseKit kit;
    kit.setupWithOpener();
    // Two separate registrations before launch are gathered into one handler call, first come
    // first: "a" and then "b" give a single "open:a,b".
    kit.controller.registerFileURLsToOpen({twoFolders[0]});
    kit.controller.registerFileURLsToOpen({twoFolders[1]});
    EXPECT_FALSE(kit.controller.isAppLaunched());
    EXPECT_TRUE(kit.log.empty());

    kit.controller.applicationDidFinishLaunch();
    EXPECT_TRUE(kit.controller.isAppLaunched());
    EXPECT_THAT(kit.log, testing::ElementsAre("update.didFinish", "feedback.didFinish", "marketing.didFinish", "open:a,b"));
    // Handing the URLs over also empties the waiting list, so they are not delivered a second
    // time.
    EXPECT_TRUE(kit.controller.fileURLsToHandle().empty());
}

TEST(ReleaseControllerTests, LateFileURLsAreHandedOverAtOnceAndAnEmptyListCallsNothing)
{
    ReleaseKit kit;
    kit.setupWithOpener();
    kit.controller.applicationDidFinishLaunch();
    // Removes the launch entries, so whatever the log holds from here on comes from registering
    // URLs.
    kit.log.clear();

    kit.controller.registerFileURLsToOpen({});
    EXPECT_TRUE(kit.log.empty());
    kit.controller.registerFileURLsToOpen(twoFolders);
    EXPECT_THAT(kit.log, testing::ElementsAre("open:a,b"));
    EXPECT_TRUE(kit.controller.fileURLsToHandle().empty());
}

TEST(ReleaseControllerTests, WaitingURLsAreDroppedWithoutAHandler)
{
    // Covers a controller that was never set up and one whose configuration has no handler. In
    // both, finishing the launch empties the waiting list instead of keeping the URLs for a later
    // handler.
    for (const bool configured : {false, true}) {
        ReleaseKit kit;
        if (configured)
            kit.controller.setup(ReleaseConfiguration());
        kit.controller.registerFileURLsToOpen(twoFolders);
        kit.controller.applicationDidFinishLaunch();
        EXPECT_TRUE(kit.controller.fileURLsToHandle().empty()) << "configured " << configured;
    }
}

TEST(ReleaseControllerTests, QuitQuestionStopsAtTheFirstRefusal)
{
    // Feedback refuses, so marketing is not asked and the log ends after two entries. The agreeing
    // kit below needs all three answers before quitting is allowed.
    ReleaseKit refusing(false);
    EXPECT_FALSE(refusing.controller.askCanQuitApplication());
    EXPECT_THAT(refusing.log, testing::ElementsAre("update.quit?", "feedback.quit?"));

    ReleaseKit agreeing;
    EXPECT_TRUE(agreeing.controller.askCanQuitApplication());
    EXPECT_THAT(agreeing.log, testing::ElementsAre("update.quit?", "feedback.quit?", "marketing.quit?"));
}

TEST(ReleaseControllerTests, TheKitsOwnServicesTakeNoSpecialURLAndRunNoBackgroundCompletion)
{
    ReleaseController controller(ReleaseController::ServiceMakers::standard());
    EXPECT_FALSE(controller.handleSpecialURL(QUrl(QStringLiteral("vellora://anything")), {}));
    EXPECT_FALSE(controller.handleSpecialURL(QUrl(QStringLiteral("https://example.com/")), {}));
    bool completed = false;
    controller.handleEventsForBackgroundURLSession(QStringLiteral("session"), [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(controller.askCanQuitApplication());
}

TEST(ReleaseControllerTests, GroupDefaultsFollowTheConfiguration)
{
    ReleaseKit kit;
    // Before any setup the standard defaults stand in. Addresses are compared because it matters
    // which store is used, not what is in it.
    EXPECT_EQ(&kit.controller.groupUserDefaults(), &platform::UserDefaults::standard());

    ReleaseConfiguration first;
    first.groupUserDefaults = &platform::UserDefaults::appGroup();
    first.marketingFilename = QStringLiteral("First");
    kit.controller.setup(first);
    EXPECT_EQ(&kit.controller.groupUserDefaults(), &platform::UserDefaults::appGroup());

    // A second setup replaces the configuration as a whole and merges nothing: the group store
    // falls back to the standard one, and the file name "First" is gone.
    kit.controller.setup(ReleaseConfiguration());
    EXPECT_EQ(&kit.controller.groupUserDefaults(), &platform::UserDefaults::standard());
    EXPECT_FALSE(kit.controller.configuration()->marketingFilename);
}

TEST(ReleaseControllerTests, SharedControllerIsOneObject)
{
    // Comparing addresses means that two separate controllers in the same state would fail here.
    EXPECT_EQ(&ReleaseController::shared(), &ReleaseController::shared());
}
