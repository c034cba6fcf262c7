#pragma once

#include "Platform/foundation/ApplicationEnd.h"
#include "Platform/foundation/TerminationSignals.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class ApplicationDelegate;
class DocumentController;

// Drives the application's launch and quit through its delegate. Launching:
// will-finish-launching, the open event for the URLs named at launch, then
// did-finish-launching, and an untitled document (when the delegate agrees)
// only when no document is open and nothing was asked to be opened.
// Quitting: every quit request (the Quit command calling `terminate`, the
// last window closed, a quit coming from Qt) asks the delegate first; a quit
// that goes ahead starts the application's end (one limit for every wait
// from then on, see ApplicationEnd), tells the delegate it will terminate,
// then leaves the main loop without closing the windows (so none counts as
// closed by the user). A termination signal, once asked for, goes ahead
// without asking. Main thread only.
class ApplicationLifecycle : public QObject {
    Q_OBJECT

public:
    // `exitApplication` leaves the main loop (QCoreApplication::exit(0) by default).
    ApplicationLifecycle(ApplicationDelegate& delegate, DocumentController& documents, std::function<void()> exitApplication = {},
        QObject* parent = nullptr);
    ~ApplicationLifecycle() override;

    void finishLaunching(const QList<QUrl>& urls);
    // An open event after launch (for example from a later launch of the application).
    void openURLs(const QList<QUrl>& urls);

    // Asks the delegate; nothing while an earlier request waits for its reply.
    void terminate();
    // Answers a request the delegate deferred; nothing when none waits.
    void replyToApplicationShouldTerminate(bool shouldTerminate);

    // From now on SIGTERM, SIGINT and SIGHUP (a logout, a service manager's
    // stop, Ctrl+C, a closed terminal) quit as a quit the user confirmed: the
    // delegate is not asked, it is told it will terminate, and the main loop is left.
    void quitOnTerminationSignals();
    // The longest the application's end waits for its work, all waits
    // together; workEndLimit unless set.
    void setEndLimit(std::chrono::milliseconds limit) { endLimit = limit; }
    // What the application does once its main loop has ended: its documents
    // go with their jobs and players, then the work they left running ends
    // within what is left of the end's limit; work stuck beyond it ends the
    // process at once with `status`, its settings written.
    void endAfterMainLoop(int status);

    bool isAwaitingTerminateReply() const { return awaitingReply; }
    bool isTerminating() const { return terminating; }

Q_SIGNALS:
    // After the delegate's will-terminate, just before the main loop is left.
    void willTerminate();
    // Once the main loop has ended, when the documents have gone and before
    // the work they left running is waited for.
    void documentsClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishTerminating();
    void lastWindowClosed();

    QPointer<ApplicationDelegate> delegate;
    DocumentController& documentController;
    std::function<void()> exitApplication;
    std::chrono::milliseconds endLimit = workEndLimit;
    std::optional<ApplicationEnd> end;
    std::unique_ptr<TerminationSignals> terminationSignals;
    bool awaitingReply = false;
    bool terminating = false;
};

} // namespace platform
