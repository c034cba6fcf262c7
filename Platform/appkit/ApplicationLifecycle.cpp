/*
 * Turns launch and quit requests into ordered calls on the delegate. A closed last window, Qt's
 * own quit event and a direct call pass through terminate, which goes ahead, waits for a reply or
 * drops the request; a termination signal skips that question. The accepted paths meet in
 * finishTerminating, which takes effect once and leaves the main loop. After the loop,
 * endAfterMainLoop deletes the documents before it waits for background work.
 */
#include "Platform/appkit/ApplicationLifecycle.h"

#include "Platform/appkit/ApplicationDelegate.h"
#include "Platform/appkit/Document.h"
#include "Platform/appkit/DocumentController.h"
#include "Platform/foundation/BackgroundWork.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>

namespace platform {

ApplicationLifecycle::ApplicationLifecycle(ApplicationDelegate& applicationDelegate, DocumentController& documents,
    std::function<void()> exit, QObject* parent)
    : QObject(parent)
    , delegate(&applicationDelegate)
    , documentController(documents)
    , exitApplication(exit ? std::move(exit) : [] { QCoreApplication::exit(0); })
{
    // Closing the last window becomes a quit request the delegate answers,
    // instead of Qt leaving the loop on its own.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        connect(application, &QGuiApplication::lastWindowClosed, this, &ApplicationLifecycle::lastWindowClosed);
    }
    // A filter on the application object sees the events of other objects too, hence the test of
    // `watched` in eventFilter.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ApplicationLifecycle::~ApplicationLifecycle()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void ApplicationLifecycle::finishLaunching(const QList<QUrl>& urls)
{
    if (!delegate)
        return;
    delegate->applicationWillFinishLaunching();
    if (!urls.isEmpty())
        delegate->applicationOpenURLs(urls);
    delegate->applicationDidFinishLaunching();
    // Checked after the delegate's launch calls, so a document it opened during them keeps the
    // untitled one from appearing.
    if (urls.isEmpty() && documentController.documents().empty() && delegate->applicationShouldOpenUntitledFile())
        documentController.openUntitledDocumentAndDisplay();
}

void ApplicationLifecycle::openURLs(const QList<QUrl>& urls)
{
    if (delegate && !terminating)
        delegate->applicationOpenURLs(urls);
}

void ApplicationLifecycle::terminate()
{
    if (!delegate || awaitingReply || terminating)
        return;
    switch (delegate->applicationShouldTerminate()) {
    case ApplicationDelegate::TerminateReply::terminateNow:
        finishTerminating();
        break;
    case ApplicationDelegate::TerminateReply::terminateLater:
        // Set once the delegate has returned, so a reply counts only after
        // applicationShouldTerminate has ended.
        awaitingReply = true;
        break;
    case ApplicationDelegate::TerminateReply::terminateCancel:
        break;
    }
}

void ApplicationLifecycle::replyToApplicationShouldTerminate(bool shouldTerminate)
{
    if (!awaitingReply)
        return;
    awaitingReply = false;
    if (shouldTerminate)
        finishTerminating();
}

void ApplicationLifecycle::quitOnTerminationSignals()
{
    if (terminationSignals)
        return;
    terminationSignals = std::make_unique<TerminationSignals>();
    connect(terminationSignals.get(), &TerminationSignals::received, this, [this] {
        // Drops a question still open, so that a late reply to it does nothing.
        awaitingReply = false;
        finishTerminating();
    });
}

void ApplicationLifecycle::endAfterMainLoop(int status)
{
    // A copy, since removing documents from the controller must not disturb the loop over them.
    const std::vector<Document*> open = documentController.documents();
    for (Document* document : open) {
        documentController.removeDocument(document);
        // Deleted directly, as the main loop that would run a deferred deletion has ended.
        delete document;
    }
    Q_EMIT documentsClosed();
    finishBackgroundWorkOrExit(ApplicationEnd::waitLimit(endLimit), status);
}

void ApplicationLifecycle::finishTerminating()
{
    // A signal may come while a quit already ends the application.
    if (terminating)
        return;
    // Set before the calls below, so that a quit request or second signal arriving during them
    // returns at once, and eventFilter lets Qt's quit event through from here on.
    terminating = true;
    end.emplace(endLimit);
    if (delegate)
        delegate->applicationWillTerminate();
    Q_EMIT willTerminate();
    exitApplication();
}

void ApplicationLifecycle::lastWindowClosed()
{
    if (delegate && delegate->applicationShouldTerminateAfterLastWindowClosed())
        terminate();
}

bool ApplicationLifecycle::eventFilter(QObject* watched, QEvent* event)
{
    // A quit asked of Qt directly (QCoreApplication::quit) goes through the delegate too.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !terminating) {
        // The event is swallowed whatever the delegate answers; otherwise Qt would quit even after
        // a cancel or while a reply is awaited.
        terminate();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
