#pragma once

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/application/AppController.h"
#include "Vellora/output/FramePlayer.h"

#include "Platform/appkit/ApplicationLifecycle.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/appkit/WindowRestoration.h"
#include "Platform/desktop/UserNotificationCenter.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/DesktopUpdateManager.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/TemporaryFolder.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vellora_testing {

// What the scripted release kit can do, switched by a test at any time, and
// what was asked of it, in order.
struct KitScript {
    bool productStore = false;
    bool updater = false;
    bool companyWebsite = false;
    bool supportPage = false;
    bool supportForum = false;
    bool companyStore = false;
    bool twitterPage = false;
    bool newsletter = false;
    bool feedback = false;
    bool aboutWindow = false;
    bool reviewPage = false;
    bool canQuit = true;
    std::vector<std::string> log;

    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Logs what a kit part was asked for; true, as the part answers when it did it.
    bool note(const std::string& entry)
    {
        log.push_back(entry);
        return true;
    }
};

class ScriptedUpdateManager : public quillory::DesktopUpdateManager {
public:
    ScriptedUpdateManager(quillory::ReleaseController& kit, KitScript& kitScript)
        : DesktopUpdateManager(kit, [](const QUrl&) { return nullptr; }), script(kitScript)
    {
    }
    bool hasUpdater() const override { return script.updater; }
    bool hasReviewPage() const override { return script.reviewPage; }
    bool showUpdater(bool inBackground) override { return script.note(inBackground ? "updater in background" : "updater"); }
    bool showReviewPage() override { return script.note("review page"); }
    void applicationWillFinishLaunch() override
    {
        // What the kit holds when its launch begins.
        const bool configured = releaseController().configuration().has_value();
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool windowShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) { return window->isVisible(); });
        script.note(std::string("will finish") + (configured ? ", configured" : "") + (windowShown ? ", window shown" : ""));
    }
    void applicationDidFinishLaunch() override { script.note("did finish"); }
    void applicationDidBecomeActive() override { script.note("active"); }
    void applicationWillResignActive() override { script.note("resign"); }
    void applicationWillTerminate() override { script.note("terminate"); }
    bool askCanQuitApplication() override
    {
        script.note("can quit?");
        return script.canQuit;
    }

private:
    KitScript& script;
};

class ScriptedFeedbackReporter : public quillory::FeedbackReporter {
public:
    ScriptedFeedbackReporter(quillory::ReleaseController& kit, KitScript& kitScript) : FeedbackReporter(kit), script(kitScript) {}
    bool hasFeedbackControl() override { return script.feedback; }
    bool hasNewsletterControl() override { return script.newsletter; }
    bool hasTwitterPage() override { return script.twitterPage; }
    bool hasSupportPage() override { return script.supportPage; }
    bool hasSupportForum() override { return script.supportForum; }
    bool showFeedbackControl(quillory::FeedbackContent::Kind kind) override
    {
        return script.note(kind == quillory::FeedbackContent::Kind::suggestion ? "feedback suggestion" : "feedback other");
    }
    bool showNewsletterControl(bool onlyIfNeeded) override { return script.note(onlyIfNeeded ? "newsletter if needed" : "newsletter"); }
    bool openTwitterPage() override { return script.note("twitter page"); }
    bool openSupportPage() override { return script.note("support page"); }
    bool openSupportForum() override { return script.note("support forum"); }
    bool askCanQuitApplication() override { return true; }

private:
    KitScript& script;
};

class ScriptedMarketingManager : public quillory::MarketingManager {
public:
    ScriptedMarketingManager(quillory::ReleaseController& kit, KitScript& kitScript) : MarketingManager(kit), script(kitScript) {}
    bool hasAboutAppControl() override { return script.aboutWindow; }
    bool hasCompanyCurrentStore() override { return script.companyStore; }
    bool hasCompanyWebsite() override { return script.companyWebsite; }
    bool hasProductCurrentStore() override { return script.productStore; }
    bool showAboutAppControl() override { return script.note("about"); }
    bool openCompanyWebsite() override { return script.note("company website"); }
    bool openCompanyCurrentStore() override { return script.note("company store"); }
    bool openProductCurrentStore() override { return script.note("product store"); }
    bool askCanQuitApplication() override { return true; }

private:
    KitScript& script;
};

// The application controller over its own document controller, a scripted
// release kit (or services of the test's choice), a restoration folder of the test's and the session bus's
// notification centre, launched by a lifecycle whose quit counts and leaves
// the main loop when a test runs one.
class AppControllerFixture : public ::testing::Test {
protected:
    AppControllerFixture() : AppControllerFixture({}, std::chrono::milliseconds(10)) {}
    // Over a restoration folder of the caller's (the test's own when empty), saving after `saveDelay`.
    AppControllerFixture(const QString& folder, std::chrono::milliseconds saveDelay)
        : kitServices({
            [this](quillory::ReleaseController& owner) { return std::make_unique<ScriptedUpdateManager>(owner, script); },
            [this](quillory::ReleaseController& owner) { return std::make_unique<ScriptedFeedbackReporter>(owner, script); },
            [this](quillory::ReleaseController& owner) { return std::make_unique<ScriptedMarketingManager>(owner, script); },
        })
        , kit({
            [this](quillory::ReleaseController& owner) { return kitServices.updateManager(owner); },
            [this](quillory::ReleaseController& owner) { return kitServices.feedbackReporter(owner); },
            [this](quillory::ReleaseController& owner) { return kitServices.marketingManager(owner); },
        })
        , restoration(folder.isEmpty() ? windowsFolder() : folder, saveDelay)
    {
    }

    ~AppControllerFixture() override
    {
        // The players stop, and the renders they asked for end within the test.
        for (auto* document : documents()) {
            document->framePlayer().pause();
            processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
        }
    }

    QString windowsFolder() const { return QString::fromStdString((files.path() / "windows").string()); }

    void launch(const QList<QUrl>& urls = {})
    {
        if (!notifications)
            notifications = std::make_unique<platform::UserNotificationCenter>();
        controller = std::make_unique<vellora::AppController>(vellora::AppController::Services{documentController, kit, restoration, *notifications});
        lifecycle = std::make_unique<platform::ApplicationLifecycle>(*controller, documentController, [this] {
            ++exits;
            QCoreApplication::exit(0);
        });
        controller->setLifecycle(lifecycle.get());
        lifecycle->finishLaunching(urls);
    }

    std::vector<vellora::Document*> documents() const
    {
        std::vector<vellora::Document*> open;
        for (auto* document : documentController.documents())
            open.push_back(qobject_cast<vellora::Document*>(document));
        return open;
    }
    QWidget* window(std::size_t index) const { return documents().at(index)->documentWindowController().window(); }

    // A folder holding `count` frame files (the importer tells images by extension).
    QUrl makeFolder(const std::string& name, int count)
    {
        for (int index = 0; index < count; ++index)
            files.write(name + "/frame-" + std::to_string(index) + ".jpg", "not decoded");
        return QUrl::fromLocalFile(QString::fromStdString((files.path() / name).string()));
    }

    TemporaryFolder files;
    // No alert a test did not expect can hold it in a modal run.
    ScriptedAlertPresenter unexpectedAlerts;
    KitScript script;
    // How the kit makes its services, scripted unless a test puts the kit's
    // own in place before the launch makes them.
    quillory::ReleaseController::ServiceMakers kitServices;
    // Before the controller and lifecycle, so the documents outlive them.
    platform::DocumentController documentController;
    quillory::ReleaseController kit;
    platform::WindowRestoration restoration;
    std::unique_ptr<platform::UserNotificationCenter> notifications;
    std::unique_ptr<vellora::AppController> controller;
    std::unique_ptr<platform::ApplicationLifecycle> lifecycle;
    int exits = 0;
};

} // namespace vellora_testing
