#pragma once

#include "Platform/appkit/ApplicationDelegate.h"

#include "Quillory/release/ReleaseConfiguration.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <vector>

namespace platform {
class ApplicationLifecycle;
class DocumentController;
class UserDefaults;
class UserNotificationCenter;
class WindowRestoration;
struct UserNotificationRequest;
} // namespace platform

namespace quillory {
class ReleaseController;
}

namespace vellora {

class Document;

// The application's own controller: the launch set-up (dark look, launch
// statistics, the release kit's configuration, the menu items the kit cannot
// serve taken out, the notification centre's responses), the windows saved at
// the last quit brought back, the kit's life-cycle events, the quit decision
// (asking first while documents are processing), the export-completed
// notification and the application menu's commands, each enabled by the kit's
// capability at that moment. Main thread only.
class AppController : public platform::ApplicationDelegate {
    Q_OBJECT

public:
    // What the controller works with; the application passes the process's
    // shared ones, tests their own.
    struct Services {
        platform::DocumentController& documents;
        quillory::ReleaseController& kit;
        platform::WindowRestoration& restoration;
        platform::UserNotificationCenter& notifications;
    };

    explicit AppController(Services services, QObject* parent = nullptr);
    ~AppController() override;

    // The controller of the running application, or nullptr.
    static AppController* shared();

    // The quit command asks this lifecycle; without one it does nothing.
    void setLifecycle(platform::ApplicationLifecycle* lifecycle);

    // --- Application delegate ---
    void applicationWillFinishLaunching() override;
    void applicationDidFinishLaunching() override;
    void applicationOpenURLs(const QList<QUrl>& urls) override;
    bool applicationShouldOpenUntitledFile() override { return true; }
    TerminateReply applicationShouldTerminate() override;
    void applicationWillTerminate() override;

    // --- Operations ---
    // The kit's configuration from the build's settings, without the open-file handler.
    static quillory::ReleaseConfiguration makeReleaseConfiguration();
    // Opens folders and frame files as frames of a document; nothing when no
    // document could be found or made.
    void openFileURLs(const std::vector<QUrl>& urls);
    // Takes out, for every menu bar made from now on, the items whose kit
    // capability is missing; once per process.
    void pruneMenuItems();
    // Asks the user when documents are processing; true to go on quitting.
    bool confirmQuitWhileProcessing();
    // Tells the user, through the desktop, that the document's export completed.
    void postExportCompletedNotification(const Document& document);
    // Tells the user once, in the front document window, which stored settings
    // could not be read and were left out, and where the file as it was is kept.
    void reportSetAsideSettings(platform::UserDefaults& settings);
    // Tells the user once per launch, in the window whose state could not be
    // written (else the front one), where it was to go and why it did not.
    void reportUnwrittenWindowState(const QString& identifier, const QString& reason);
    // Brings the window of the document named in the activated notification to the front.
    void userNotificationCenterDidReceiveResponse(const platform::UserNotificationRequest& request);

    // The actions this controller answers for; anything else is disabled.
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

    // --- Menu commands (the sender is ignored) ---
    Q_INVOKABLE void openPreferences(QObject* sender);
    Q_INVOKABLE void showAboutWindow(QObject* sender);
    Q_INVOKABLE void rateOnTheStore(QObject* sender);
    Q_INVOKABLE void showUpdaterControl(QObject* sender);
    Q_INVOKABLE void openCompanyWebsite(QObject* sender);
    Q_INVOKABLE void openSupportPage(QObject* sender);
    Q_INVOKABLE void openSupportForum(QObject* sender);
    Q_INVOKABLE void openStorePage(QObject* sender);
    Q_INVOKABLE void openTwitterPage(QObject* sender);
    Q_INVOKABLE void joinNewsletter(QObject* sender);
    Q_INVOKABLE void provideFeedback(QObject* sender);
    Q_INVOKABLE void requestReviewManually(QObject* sender);
    // A new untitled document in its own window.
    Q_INVOKABLE void newDocument(QObject* sender);
    // A quit request, decided by applicationShouldTerminate.
    Q_INVOKABLE void terminate(QObject* sender);

private:
    struct KitCommand;
    static const std::vector<KitCommand>& kitCommands();
    const KitCommand* kitCommand(const QByteArray& action) const;
    bool isAvailable(const QByteArray& action) const;
    void perform(const QByteArray& action);

    void setUpApplication();
    void restoreWindows();
    void registerForRestoration(Document& document, const QString& identifier);
    // Removes, off the main thread, what exports of a killed process left in
    // the destinations of the restored windows: reservations and partial files.
    void removeAbandonedExports();
    void bringApplicationForward();
    // Cancels the documents' running jobs and lets them end, so that none
    // outlives the application and a cancelled export removes what it began.
    static void endRunningJobs();

    Services services;
    QPointer<platform::ApplicationLifecycle> lifecycle;
    QHash<Document*, QString> restorationIdentifiers;
    bool pruned = false;
    bool terminating = false;
    bool unwrittenWindowStateReported = false;
};

} // namespace vellora
