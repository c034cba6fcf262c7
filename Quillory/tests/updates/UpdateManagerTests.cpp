/*
 * Launches a release controller over a made-up bundle and checks how the desktop update manager
 * reacts to the bundle's two update entries, to the sandbox variable and to the configuration. A
 * test builds an UpdateKit, calls launch() to run the set-up and capture what it prints, then
 * reads the UpdaterLog that the fake updater writes into. The log belongs to the kit and not to
 * the updater, so it can be read even when no updater was made. A configuration goes in through
 * the kit's constructor, ahead of launch(). The last test does without the kit and looks at the
 * base manager.
 */
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/DesktopUpdateManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace quillory;

namespace {

// Records what the manager asks of its updater.
struct UpdaterLog {
    // Counted in the constructor, so 0 shows that no updater was ever built and 1 that a single
    // one served the whole test.
    int made = 0;
    // Empty until the setter is called, which keeps "never set" apart from "set to false".
    std::optional<bool> automatic;
    int backgroundChecks = 0;
    int interactiveChecks = 0;
};

class FakeUpdater : public SoftwareUpdater {
public:
    // Keeps a reference, so the log has to outlive the updater.
    explicit FakeUpdater(UpdaterLog& log_) : log(log_) { ++log.made; }
    void setAutomaticallyChecksForUpdates(bool automatically) override { log.automatic = automatically; }
    bool automaticallyChecksForUpdates() const override { return log.automatic.value_or(false); }
    void checkForUpdatesInBackground() override { ++log.backgroundChecks; }
    void checkForUpdates() override { ++log.interactiveChecks; }

private:
    UpdaterLog& log;
};

// An empty argument leaves its entry out of the dictionary instead of storing an empty string, so
// QString() in the tables below means an absent entry.
platform::Bundle bundleWith(const QString& feed, const QString& publicKey)
{
    platform::PropertyListValue::Dictionary information;
    if (!feed.isEmpty())
        information.emplace(QString::fromLatin1(QYSystemProfile::QYUpdateFeedURLInfoKey), feed);
    if (!publicKey.isEmpty())
        information.emplace(QString::fromLatin1(QYSystemProfile::QYUpdatePublicKeyInfoKey), publicKey);
    return platform::Bundle(QStringLiteral("com.orvalent.vellora"), std::move(information), QStringLiteral("/nonexistent"));
}

const QString feed = QStringLiteral("https://updates.example/vellora/appcast.xml");
const QString publicKey = QStringLiteral("bWFkZSB1cCBmb3IgdGVzdHM=");

// A controller whose update manager reads `bundle` and makes fake updaters.
struct UpdateKit {
    // The makers capture `this`, so a kit must stay where it was built and not be copied or moved.
    // The bundle is captured by value because the parameter is gone once the constructor returns.
    UpdateKit(platform::Bundle bundle, std::optional<ReleaseConfiguration> configuration = std::nullopt)
        : controller({
              [this, bundle](ReleaseController& owner) {
                  // The inner maker ignores the address it is handed; what the tests see is
                  // whether and how often it is called.
                  return std::make_unique<DesktopUpdateManager>(
                      owner, [this](const QUrl&) { return std::make_unique<FakeUpdater>(log); }, bundle);
              },
              [](ReleaseController& owner) { return std::make_unique<FeedbackReporter>(owner); },
              [](ReleaseController& owner) { return std::make_unique<MarketingManager>(owner); },
          })
    {
        // With no configuration setup() is not called at all, which is a different case from
        // calling it with nothing set.
        if (configuration)
            controller.setup(*configuration);
    }

    // The launch as the application drives it; gives what was printed.
    std::string launch()
    {
        // gtest allows one capture of standard output at a time, and GetCapturedStdout() ends it,
        // so the two calls must stay paired around the launch.
        testing::internal::CaptureStdout();
        controller.applicationWillFinishLaunch();
        return testing::internal::GetCapturedStdout();
    }

    // Declared before the controller: members are destroyed in reverse order, so the log is still
    // there while the controller and what it holds are torn down.
    UpdaterLog log;
    ReleaseController controller;
};

// A final newline adds no entry and empty text gives an empty vector: "a\nb\n" counts as 2 lines,
// silence as 0.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Both entries are good here, so only the variable can account for the updater not being made.
TEST(UpdateManagerTests, SandboxPrintsOneLineAndTouchesNothing)
{
    // The environment is shared by the whole process, so the variable is set just for the launch
    // and removed right after it; later tests must start without it.
    qputenv(QYSystemProfile::sandboxVariable, "container");
    UpdateKit kit(bundleWith(feed, publicKey));
    const auto lines = linesOf(kit.launch());
    qunsetenv(QYSystemProfile::sandboxVariable);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(kit.log.made, 0);
    EXPECT_FALSE(kit.controller.updateManager().hasUpdater());
    // The variable is already unset by now, yet asking by hand must not make an updater late,
    // hence the second look at the count.
    EXPECT_FALSE(kit.controller.updateManager().showUpdater(false));
    EXPECT_EQ(kit.log.made, 0);
}

TEST(UpdateManagerTests, MissingEntriesPrintTwoLinesAndStopTheSetUp)
{
    const struct {
        const char* name;
        QString feed;
        QString publicKey;
        // The entry the two printed lines name; none when nothing is printed.
        const char* named;
    } cases[] = {
        {"no feed and no key: a build without updates says nothing", QString(), QString(), nullptr},
        {"no feed", QString(), publicKey, QYSystemProfile::QYUpdateFeedURLInfoKey},
        {"no key", feed, QString(), QYSystemProfile::QYUpdatePublicKeyInfoKey},
    };
    for (const auto& entry : cases) {
        UpdateKit kit(bundleWith(entry.feed, entry.publicKey));
        const auto lines = linesOf(kit.launch());
        // Has to be an ASSERT, since lines[0] and lines[1] are read below. The silent case expects
        // 0 lines and skips those reads because its `named` is null.
        ASSERT_EQ(lines.size(), entry.named ? 2u : 0u) << entry.name;
        if (entry.named) {
            EXPECT_THAT(lines[0], testing::HasSubstr(entry.named)) << entry.name;
            EXPECT_THAT(lines[1], testing::StartsWith("Expected: ")) << entry.name;
        }
        EXPECT_EQ(kit.log.made, 0) << entry.name;
        EXPECT_FALSE(kit.controller.updateManager().hasUpdater()) << entry.name;
    }
}

// An entry that is present but unusable gives one line, where a missing one gives two. The case
// without a key also expects one line, about the feed, so the missing key adds nothing to the
// output.
TEST(UpdateManagerTests, AFeedThatIsNotHttpsIsNoFeedAndSaysSoInOneLine)
{
    const struct {
        const char* name;
        QString feed;
        QString publicKey;
    } cases[] = {
        {"plain http", QStringLiteral("http://updates.example/vellora/appcast.xml"), publicKey},
        {"plain http without a key", QStringLiteral("http://updates.example/vellora/appcast.xml"), QString()},
        {"https without a host", QStringLiteral("https:///vellora/appcast.xml"), publicKey},
        {"another scheme", QStringLiteral("ftp://updates.example/appcast.xml"), publicKey},
    };
    for (const auto& entry : cases) {
        UpdateKit kit(bundleWith(entry.feed, entry.publicKey));
        const auto lines = linesOf(kit.launch());
        ASSERT_EQ(lines.size(), 1u) << entry.name;
        EXPECT_THAT(lines[0], testing::HasSubstr(QYSystemProfile::QYUpdateFeedURLInfoKey)) << entry.name;
        // The line has to quote the rejected address as well as name the entry.
        EXPECT_THAT(lines[0], testing::HasSubstr(entry.feed.toStdString())) << entry.name;
        EXPECT_EQ(kit.log.made, 0) << entry.name;
        EXPECT_FALSE(kit.controller.updateManager().hasUpdater()) << entry.name << ": the menu keeps no Check for Updates";
        EXPECT_FALSE(kit.controller.updateManager().showUpdater(true)) << entry.name;
    }
}

TEST(UpdateManagerTests, SetUpFollowsTheConfiguration)
{
    // An option passed as std::nullopt stays unset in the configuration, which the manager has to
    // treat differently from false.
    const auto configured = [](std::optional<bool> automatically, std::optional<bool> atLaunch) {
        ReleaseConfiguration configuration;
        configuration.checkForUpdatesAutomatically = automatically;
        configuration.checkForUpdatesAtLaunch = atLaunch;
        return configuration;
    };
    // Automatic checks are on unless turned off, and a check at launch happens only when asked
    // for: configured(false, true) gives automatic off and 1 background check, while nothing set
    // gives automatic on and 0.
    const struct {
        const char* name;
        std::optional<ReleaseConfiguration> configuration;
        bool automatic;
        int backgroundChecks;
    } cases[] = {
        {"no configuration", std::nullopt, true, 0},
        {"nothing set", configured(std::nullopt, std::nullopt), true, 0},
        {"automatic off, check at launch", configured(false, true), false, 1},
        {"automatic on, no check at launch", configured(true, false), true, 0},
    };
    for (const auto& entry : cases) {
        UpdateKit kit(bundleWith(feed, publicKey), entry.configuration);
        EXPECT_EQ(kit.launch(), "") << entry.name;
        EXPECT_EQ(kit.log.made, 1) << entry.name;
        // Compares an optional with a bool, so an updater whose setter was never called fails here
        // even where false is expected.
        EXPECT_EQ(kit.log.automatic, entry.automatic) << entry.name;
        EXPECT_EQ(kit.log.backgroundChecks, entry.backgroundChecks) << entry.name;
        EXPECT_TRUE(kit.controller.updateManager().hasUpdater()) << entry.name;
    }
}

TEST(UpdateManagerTests, AfterSetUpTheMenuAsksForChecksAndReviewsAreNotOffered)
{
    UpdateKit kit(bundleWith(feed, publicKey));
    kit.launch();
    DesktopUpdateManager& manager = kit.controller.updateManager();
    EXPECT_TRUE(manager.showUpdater(false));
    EXPECT_TRUE(manager.showUpdater(true));
    // One call for each value of the flag leaves one check of each kind. A launch without
    // configuration starts no background check, so both counts come from the two calls above.
    EXPECT_EQ(kit.log.interactiveChecks, 1);
    EXPECT_EQ(kit.log.backgroundChecks, 1);
    EXPECT_EQ(kit.log.made, 1) << "one updater for the process";
    EXPECT_FALSE(manager.hasReviewControl());
    EXPECT_FALSE(manager.hasReviewPage());
    EXPECT_FALSE(manager.showReviewControl());
    EXPECT_FALSE(manager.showReviewPage());
}

TEST(UpdateManagerTests, TheBaseManagerOffersNothing)
{
    // The base class is built directly over a standard controller, so the answers are its own
    // defaults: nothing to show, and no objection to quitting.
    ReleaseController controller(ReleaseController::ServiceMakers::standard());
    UpdateManager base(controller);
    EXPECT_FALSE(base.hasUpdater());
    EXPECT_FALSE(base.showUpdater(false));
    EXPECT_TRUE(base.askCanQuitApplication());
}
