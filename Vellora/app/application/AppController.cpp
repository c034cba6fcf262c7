#include "Vellora/app/application/AppController.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindow.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/application/MainMenu.h"
#include "Vellora/app/common/DetachedWork.h"
#include "Vellora/app/common/ItemAction.h"
#include "Vellora/app/preferences/PreferencesController.h"
#include "Vellora/model/RunningJobs.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/OutputReservation.h"
#include "Vellora/output/PreviewFolder.h"

#include "Corvane/controls/AlertHelpers.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/dates/LaunchStatistics.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ApplicationLifecycle.h"
#include "Platform/appkit/DarkLook.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/appkit/GatedAccessible.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/QuitItemForEveryWindow.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/appkit/WindowController.h"
#include "Platform/appkit/WindowRestoration.h"
#include "Platform/desktop/UserNotificationCenter.h"
#include "Platform/foundation/ApplicationEnd.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/DesktopUpdateManager.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <set>

// VELLORA_FEEDBACK_HOST, VELLORA_FREE_STORE_ID and VELLORA_PAID_STORE_ID are
// settings of the build (Vellora/CMakeLists.txt).

namespace vellora {

namespace {

const QString documentIdentifierKey = QStringLiteral("DocumentIdentifier");

// A quit looks at the threads of cancelled jobs every few milliseconds.
constexpr unsigned long jobPollMilliseconds = 5;
// The quit-while-working alert looks whether the work has ended four times a second.
constexpr int workWatchMilliseconds = 250;

// A store identifier is ten decimal digits; anything else is no identifier.
std::optional<QString> storeIdentifier(const char* setting)
{
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    const QString value = QString::fromLatin1(setting);
    if (!tenDigits.match(value).hasMatch())
        return std::nullopt;
    return value;
}

// The feedback service, over https only; nothing without a host.
std::optional<QString> feedbackServer(const char* host)
{
    const QString name = QString::fromLatin1(host);
    if (name.isEmpty())
        return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(name, QUrl::StrictMode);
    url.setPath(QStringLiteral("/api/1.0/voxtrel.php"));
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url.toString();
}

void centreOnItsScreen(QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace

// One command of the application menu that the release kit carries out: its
// action, whether the kit can serve it now, and whether its item leaves the
// menus at launch when the kit cannot.
struct AppController::KitCommand {
    QByteArray action;
    bool (*isAvailable)(quillory::ReleaseController& kit);
    bool removedWhenUnavailable;
    void (*perform)(quillory::ReleaseController& kit);
};

const std::vector<AppController::KitCommand>& AppController::kitCommands()
{
    using Kit = quillory::ReleaseController;
    // In the order the items are taken out at launch; the results of the kit's calls are not needed.
    static const std::vector<KitCommand> commands = {
        {"rateOnTheStore", [](Kit& kit) { return kit.marketingManager().hasProductCurrentStore(); }, true,
            [](Kit& kit) { static_cast<void>(kit.marketingManager().openProductCurrentStore()); }},
        {"showUpdaterControl", [](Kit& kit) { return kit.updateManager().hasUpdater(); }, true,
            [](Kit& kit) { static_cast<void>(kit.updateManager().showUpdater(false)); }},
        {"openCompanyWebsite", [](Kit& kit) { return kit.marketingManager().hasCompanyWebsite(); }, true,
            [](Kit& kit) { static_cast<void>(kit.marketingManager().openCompanyWebsite()); }},
        {"openSupportPage", [](Kit& kit) { return kit.feedbackReporter().hasSupportPage(); }, true,
            [](Kit& kit) { static_cast<void>(kit.feedbackReporter().openSupportPage()); }},
        {"openSupportForum", [](Kit& kit) { return kit.feedbackReporter().hasSupportForum(); }, true,
            [](Kit& kit) { static_cast<void>(kit.feedbackReporter().openSupportForum()); }},
        {"openStorePage", [](Kit& kit) { return kit.marketingManager().hasCompanyCurrentStore(); }, true,
            [](Kit& kit) { static_cast<void>(kit.marketingManager().openCompanyCurrentStore()); }},
        {"openTwitterPage", [](Kit& kit) { return kit.feedbackReporter().hasTwitterPage(); }, true,
            [](Kit& kit) { static_cast<void>(kit.feedbackReporter().openTwitterPage()); }},
        {"joinNewsletter", [](Kit& kit) { return kit.feedbackReporter().hasNewsletterControl(); }, true,
            [](Kit& kit) { static_cast<void>(kit.feedbackReporter().showNewsletterControl(false)); }},
        {"provideFeedback", [](Kit& kit) { return kit.feedbackReporter().hasFeedbackControl(); }, true,
            [](Kit& kit) { static_cast<void>(kit.feedbackReporter().showFeedbackControl(quillory::FeedbackContent::Kind::suggestion)); }},
        {"showAboutWindow", [](Kit& kit) { return kit.marketingManager().hasAboutAppControl(); }, false,
            [](Kit& kit) { static_cast<void>(kit.marketingManager().showAboutAppControl()); }},
        {"requestReviewManually", [](Kit& kit) { return kit.updateManager().hasReviewPage(); }, true,
            [](Kit& kit) { static_cast<void>(kit.updateManager().showReviewPage()); }},
    };
    return commands;
}

AppController::AppController(Services appServices, QObject* parent)
    : ApplicationDelegate(parent), services(appServices)
{
    platform::ResponderChain::setApplicationDelegate(this);
    services.documents.setDocumentFactory([] { return std::make_unique<Document>(); });
    connect(&services.documents, &platform::DocumentController::documentAdded, this, [this](platform::Document* added) {
        if (auto* document = qobject_cast<Document*>(added); document && !restorationIdentifiers.contains(document))
            registerForRestoration(*document, document->identifier());
    });
    connect(&services.restoration, &platform::WindowRestoration::stateNotWritten, this, &AppController::reportUnwrittenWindowState);
    // Windows without the menu bar (preferences, the kit's windows, their alerts) still quit by the quit key.
    platform::RoutedAction* quit = MainMenu::makeQuitItem(this);
    quit->setTarget(this);
    new platform::QuitItemForEveryWindow(quit, this);
}

AppController::~AppController()
{
    if (platform::ResponderChain::applicationDelegate() == this)
        platform::ResponderChain::setApplicationDelegate(nullptr);
    services.notifications.setResponseHandler({});
}

AppController* AppController::shared()
{
    return qobject_cast<AppController*>(platform::ResponderChain::applicationDelegate());
}

void AppController::setLifecycle(platform::ApplicationLifecycle* applicationLifecycle)
{
    lifecycle = applicationLifecycle;
}

// --- Launch ---

void AppController::applicationWillFinishLaunching()
{
    setUpApplication();
    restoreWindows();
    removeAbandonedExports();
}

void AppController::setUpApplication()
{
    platform::DarkLook::apply();
    platform::GatedAccessible::install();
    corvane::updateStatisticsAtLaunch(corvane::TypedUserDefaults::standard());

    quillory::ReleaseConfiguration configuration = makeReleaseConfiguration();
    configuration.openFileURLsHandler = [guarded = QPointer<AppController>(this)](const std::vector<QUrl>& urls) {
        if (guarded)
            guarded->openFileURLs(urls);
    };
    services.kit.setup(configuration);

    services.notifications.setResponseHandler([guarded = QPointer<AppController>(this)](const platform::UserNotificationRequest& request) {
        if (guarded)
            guarded->userNotificationCenterDidReceiveResponse(request);
    });
    services.kit.applicationWillFinishLaunch();
    // After the kit's launch, which decides whether there is an updater at all.
    pruneMenuItems();
}

quillory::ReleaseConfiguration AppController::makeReleaseConfiguration()
{
    quillory::ReleaseConfiguration configuration;
    configuration.feedbackServer = feedbackServer(VELLORA_FEEDBACK_HOST);
    configuration.feedbackKey = quillory::ReleaseConfiguration::builtFeedbackKey();
    configuration.freeAppleStoreID = storeIdentifier(VELLORA_FREE_STORE_ID);
    configuration.paidAppleStoreID = storeIdentifier(VELLORA_PAID_STORE_ID);
    configuration.marketingFilename = QStringLiteral("Quillory");
    configuration.marketingTableName = QStringLiteral("Quillory");
    configuration.referencesFilename = QStringLiteral("acknowledgements");
    configuration.groupUserDefaults = &platform::UserDefaults::appGroup();
    return configuration;
}

void AppController::restoreWindows()
{
    for (auto& saved : services.restoration.savedWindows()) {
        // A file set aside (or unreadable) brings back no window, which would
        // otherwise come back empty at every launch under its name.
        if (!saved.state)
            continue;
        // One that reads but holds no value its window can use is as damaged.
        if (!Document::restoresAnything(*saved.state)) {
            services.restoration.setAside(saved.identifier);
            continue;
        }
        auto made = services.documents.makeUntitledDocument();
        auto* document = qobject_cast<Document*>(made.get());
        if (!document)
            return;
        // Registered under the saved window's name, so its next save replaces that file.
        registerForRestoration(*document, saved.identifier);
        services.documents.addDocument(std::move(made));
        document->makeWindowControllers();
        document->restoreState(std::move(*saved.state));
        document->showWindows();
    }
}

void AppController::registerForRestoration(Document& document, const QString& identifier)
{
    restorationIdentifiers.insert(&document, identifier);
    const QPointer<Document> guarded(&document);
    services.restoration.registerWindow(identifier, &document, [guarded] {
        return guarded ? guarded->restorableState() : [] { return platform::WindowRestoration::State::object(); };
    });
    connect(&document, &Document::restorableStateInvalidated, this, [this, identifier] { services.restoration.invalidate(identifier); });
    // A window the user closes does not come back; the windows open at a quit
    // do. Forgotten at once, before a quit that the last window's closing asks for saves the others.
    connect(&document, &Document::windowWillClose, this, [this, identifier] {
        if (!terminating)
            services.restoration.forget(identifier);
    });
    connect(&document, &QObject::destroyed, this, [this, raw = &document] { restorationIdentifiers.remove(static_cast<Document*>(raw)); });
}

void AppController::removeAbandonedExports()
{
    std::set<std::filesystem::path> destinations;
    for (platform::Document* open : services.documents.documents()) {
        const auto* document = qobject_cast<Document*>(open);
        if (!document)
            continue;
        const auto& destination = document->timelapse().timelapseExport().destinationURL;
        if (destination && destination->isLocalFile())
            destinations.insert(platform::filePath(*destination));
    }
    if (destinations.empty())
        return;
    // A destination may be on a disk that is slow to answer, or never does.
    platform::diskWaitPool().start([destinations = std::move(destinations)] {
        for (const auto& destination : destinations)
            OutputReservation::removeAbandoned(destination);
    });
}

void AppController::applicationDidFinishLaunching()
{
    services.kit.applicationDidFinishLaunch();
    services.kit.applicationDidBecomeActive();
    // Previews a killed process left; the folder may sit on a slow disk.
    platform::diskWaitPool().start([folder = platform::TemporaryDirectory::path().toStdString()] {
        PreviewFolder::removeAbandoned(folder);
    });
    // Once the launch has opened its windows, so that the alert shows in one.
    QTimer::singleShot(0, this, [this] {
        reportSetAsideSettings(platform::UserDefaults::standard());
        if (&platform::UserDefaults::appGroup() != &platform::UserDefaults::standard())
            reportSetAsideSettings(platform::UserDefaults::appGroup());
    });
}

void AppController::reportSetAsideSettings(platform::UserDefaults& settings)
{
    const auto setAside = settings.takeUnreportedSetAsideValues();
    if (!setAside)
        return;
    QStringList names;
    for (const QString& name : setAside->names) {
        // A setting is named as the user knows it; one of no name of ours (the kit's) by its key.
        const QString shownNameKey = QStringLiteral("SettingShownName") + name;
        const QString shown = TextLocalizer::localize(shownNameKey);
        names << QStringLiteral("“%1”").arg(shown == shownNameKey ? name : shown);
    }
    const QString kept = QString::fromStdString(setAside->keptFile.string());
    platform::Alert alert;
    alert.messageText = TextLocalizer::localize(names.size() == 1 ? QStringLiteral("SettingsSetAsideOneMessageText") : QStringLiteral("SettingsSetAsideMessageText"));
    if (names.isEmpty()) {
        alert.informativeText = TextLocalizer::localize(QStringLiteral("SettingsSetAsideFileInformativeText"), {kept});
    } else {
        const QString values = names.size() == 1 ? QStringLiteral("SettingsSetAsideValueInformativeText")
                                                 : QStringLiteral("SettingsSetAsideValuesInformativeText");
        alert.informativeText = TextLocalizer::localize(values, {names.join(QStringLiteral(", ")), kept});
    }
    alert.buttonTitles = {TextLocalizer::localize(QStringLiteral("SettingsSetAsideOKButton"))};
    corvane::safeBeginSheetModal(alert, DocumentWindow::frontmost());
}

void AppController::reportUnwrittenWindowState(const QString& identifier, const QString& reason)
{
    if (unwrittenWindowStateReported)
        return;
    unwrittenWindowStateReported = true;
    Document* document = restorationIdentifiers.key(identifier);
    QWidget* window = document && document->hasWindowController() ? document->documentWindowController().window() : DocumentWindow::frontmost();
    platform::Alert alert;
    alert.messageText = TextLocalizer::localize(QStringLiteral("WindowStateNotWrittenMessageText"));
    alert.informativeText = TextLocalizer::localize(QStringLiteral("WindowStateNotWrittenInformativeText"), {services.restoration.folder(), reason});
    alert.buttonTitles = {TextLocalizer::localize(QStringLiteral("WindowStateNotWrittenOKButton"))};
    corvane::safeBeginSheetModal(alert, window);
}

void AppController::applicationOpenURLs(const QList<QUrl>& urls)
{
    // A later launch without files asks the running application to come forward.
    if (urls.isEmpty()) {
        bringApplicationForward();
        return;
    }
    // The kit holds them until launching has finished, then hands them to openFileURLs.
    services.kit.registerFileURLsToOpen(std::vector<QUrl>(urls.cbegin(), urls.cend()));
}

void AppController::bringApplicationForward()
{
    for (platform::Document* document : services.documents.documents()) {
        if (!document->windowControllers().empty()) {
            document->showWindows();
            return;
        }
    }
    services.documents.openUntitledDocumentAndDisplay();
}

void AppController::openFileURLs(const std::vector<QUrl>& urls)
{
    static_cast<void>(Document::openFrames(services.documents, QList<QUrl>(urls.cbegin(), urls.cend())));
}

// --- Menus ---

void AppController::pruneMenuItems()
{
    if (pruned)
        return;
    pruned = true;
    QSet<QByteArray> removed;
    for (const KitCommand& command : kitCommands()) {
        if (command.removedWhenUnavailable && !command.isAvailable(services.kit))
            removed.insert(command.action);
    }
    MainMenu::removeItems(removed);
}

const AppController::KitCommand* AppController::kitCommand(const QByteArray& action) const
{
    for (const KitCommand& command : kitCommands()) {
        if (command.action == action)
            return &command;
    }
    return nullptr;
}

bool AppController::isAvailable(const QByteArray& action) const
{
    if (action == "openPreferences" || action == "newDocument" || action == "terminate")
        return true;
    const KitCommand* command = kitCommand(action);
    return command && command->isAvailable(services.kit);
}

bool AppController::validateUserInterfaceItem(QObject* item) const
{
    return isAvailable(itemAction(item));
}

void AppController::perform(const QByteArray& action)
{
    // Checked again: the capability may have gone since the menu showed.
    const KitCommand* command = kitCommand(action);
    if (command && command->isAvailable(services.kit))
        command->perform(services.kit);
}

void AppController::openPreferences(QObject*)
{
    auto& preferences = PreferencesController::shared();
    preferences.showWindow();
    if (QWidget* window = preferences.window())
        centreOnItsScreen(*window);
}

void AppController::showAboutWindow(QObject*) { perform("showAboutWindow"); }
void AppController::rateOnTheStore(QObject*) { perform("rateOnTheStore"); }
void AppController::showUpdaterControl(QObject*) { perform("showUpdaterControl"); }
void AppController::openCompanyWebsite(QObject*) { perform("openCompanyWebsite"); }
void AppController::openSupportPage(QObject*) { perform("openSupportPage"); }
void AppController::openSupportForum(QObject*) { perform("openSupportForum"); }
void AppController::openStorePage(QObject*) { perform("openStorePage"); }
void AppController::openTwitterPage(QObject*) { perform("openTwitterPage"); }
void AppController::joinNewsletter(QObject*) { perform("joinNewsletter"); }
void AppController::provideFeedback(QObject*) { perform("provideFeedback"); }
void AppController::requestReviewManually(QObject*) { perform("requestReviewManually"); }

void AppController::newDocument(QObject*)
{
    services.documents.openUntitledDocumentAndDisplay();
}

void AppController::terminate(QObject*)
{
    // The quit may ask in an alert of its own; whoever sent the command (a
    // key, a menu item pressed through the accessibility bus) has its answer first.
    QMetaObject::invokeMethod(this, [lifecycle = lifecycle] {
        if (lifecycle)
            lifecycle->terminate();
    }, Qt::QueuedConnection);
}

// --- Quit ---

platform::ApplicationDelegate::TerminateReply AppController::applicationShouldTerminate()
{
    bool goesOn = confirmQuitWhileProcessing();
    // The kit is asked even after the user kept the application running: its windows may ask their own questions.
    goesOn = services.kit.askCanQuitApplication() && goesOn;
    return goesOn ? TerminateReply::terminateNow : TerminateReply::terminateCancel;
}

bool AppController::confirmQuitWhileProcessing()
{
    const int processing = services.documents.processingDocumentsCount();
    if (processing < 1)
        return true;
    platform::Alert alert;
    const bool one = processing == 1;
    alert.messageText = TextLocalizer::localize(one ? QStringLiteral("QuitWhileOneDocumentIsProcessingAlertMessageText")
                                                    : QStringLiteral("QuitWhileDocumentsAreProcessingAlertMessageText"),
                                                {processing});
    alert.informativeText = TextLocalizer::localize(one ? QStringLiteral("QuitWhileOneDocumentIsProcessingAlertInformativeText")
                                                        : QStringLiteral("QuitWhileDocumentsAreProcessingAlertInformativeText"));
    alert.buttonTitles = {TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertCancelButton")),
        TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertQuitButton"))};
    // Escape keeps working.
    alert.escapeButton = 0;
    // Once nothing works any longer there is nothing to keep working on: the
    // alert ends as Quit Anyway, and the quit the user asked for goes on.
    QTimer workWatch;
    workWatch.setInterval(workWatchMilliseconds);
    QObject::connect(&workWatch, &QTimer::timeout, [this] {
        if (services.documents.processingDocumentsCount() < 1)
            platform::AlertPresenter::shared().endModal(platform::ModalResponse::alertSecondButton);
    });
    workWatch.start();
    return platform::AlertPresenter::shared().runModal(alert) != platform::ModalResponse::alertFirstButton;
}

void AppController::applicationWillTerminate()
{
    terminating = true;
    // A value typed but not yet committed is part of what the windows save.
    for (platform::Document* open : services.documents.documents()) {
        const auto* document = qobject_cast<Document*>(open);
        QWidget* window = document && document->hasWindowController() ? document->documentWindowController().window() : nullptr;
        if (!window)
            continue;
        corvane::forceEndEditing(*window);
        // Sheets left open, or waiting to show, close as dismissed; the window saves what it holds.
        platform::Sheet::endAll(window, platform::ModalResponse::cancel);
    }
    services.restoration.saveAll();
    endRunningJobs();
    services.kit.applicationWillResignActive();
    services.kit.applicationWillTerminate();
}

void AppController::endRunningJobs()
{
    const QDeadlineTimer deadline(platform::ApplicationEnd::waitLimit());
    // A job reports its end on the main thread, which keeps turning meanwhile,
    // so the windows still paint; the user's input waits, so no new job
    // starts. Reads left running (thumbnails, previews) are waited for here
    // too, within the same limit, rather than by their owners as they go.
    while ((RunningJobs::count() > 0 || DetachedWork::runningCount() > 0) && !deadline.hasExpired()) {
        RunningJobs::cancelAll();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(jobPollMilliseconds);
    }
}

// --- Notifications ---

void AppController::postExportCompletedNotification(const Document& document)
{
    services.notifications.add({QUuid::createUuid().toString(QUuid::WithoutBraces),
        TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteTitle")),
        TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteInformativeText")),
        {{documentIdentifierKey, document.identifier()}}});
}

void AppController::userNotificationCenterDidReceiveResponse(const platform::UserNotificationRequest& request)
{
    const QVariant value = request.userInfo.value(documentIdentifierKey);
    if (value.typeId() != QMetaType::QString)
        return;
    const QString identifier = value.toString();
    for (platform::Document* open : services.documents.documents()) {
        auto* document = qobject_cast<Document*>(open);
        if (!document || document->identifier() != identifier)
            continue;
        const auto controllers = document->windowControllers();
        if (!controllers.empty() && controllers.front()->window())
            controllers.front()->showWindow();
        return;
    }
}

} // namespace vellora
