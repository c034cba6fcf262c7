#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>

namespace platform {

// What the application object tells the application's own controller, and
// the questions it asks it. Every member runs on the main thread, driven by
// ApplicationLifecycle; the defaults do nothing and allow everything.
class ApplicationDelegate : public QObject {
    Q_OBJECT

public:
    // The answer to a quit request. `later` keeps the request open until
    // ApplicationLifecycle::replyToApplicationShouldTerminate answers it.
    enum class TerminateReply { terminateCancel, terminateNow, terminateLater };

    explicit ApplicationDelegate(QObject* parent = nullptr);
    ~ApplicationDelegate() override;

    // Before restored windows, open events and the untitled document.
    virtual void applicationWillFinishLaunching() {}
    // Once the launch's windows and open events have been handled.
    virtual void applicationDidFinishLaunching() {}
    // Files and folders to open: named on the command line, or handed over
    // by a later launch of the application. Always local file URLs.
    virtual void applicationOpenURLs(const QList<QUrl>& urls) { Q_UNUSED(urls) }
    // Asked at launch when no document is open and nothing was asked to be opened.
    virtual bool applicationShouldOpenUntitledFile() { return true; }
    virtual TerminateReply applicationShouldTerminate() { return TerminateReply::terminateNow; }
    // Asked when the user has closed the last window.
    virtual bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    // The quit goes ahead: the last chance to save what must survive it.
    virtual void applicationWillTerminate() {}
};

} // namespace platform
