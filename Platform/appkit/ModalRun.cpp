#include "Platform/appkit/ModalRun.h"

#include "Platform/appkit/ModalResponse.h"

#include <QtCore/QEvent>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <vector>

namespace platform {

namespace {

struct Session {
    QPointer<QWidget> window;
    QEventLoop* loop;
    bool ended = false;
    int code = ModalResponse::abort;

    // The first way the run ends decides its code.
    void end(int endCode)
    {
        if (ended)
            return;
        ended = true;
        code = endCode;
        loop->exit(endCode);
    }
};

std::vector<Session*>& sessions()
{
    static std::vector<Session*> running;
    return running;
}

// Ends the run of a window that is hidden or destroyed while it runs.
class WindowWatcher : public QObject {
public:
    WindowWatcher(QWidget* window, Session* session_) : session(session_) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && static_cast<QWidget*>(watched)->isHidden())
            session->end(ModalResponse::abort);
        return false;
    }

private:
    Session* session;
};

} // namespace

int ModalRun::run(QWidget* window)
{
    if (!window)
        return ModalResponse::abort;
    if (window->windowModality() != Qt::ApplicationModal) {
        // Modality takes effect when a window is shown.
        if (window->isVisible())
            window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }
    QEventLoop loop;
    Session session{window, &loop};
    sessions().push_back(&session);
    window->show();
    window->raise();
    window->activateWindow();
    QPointer<QWidget> guarded(window);
    {
        WindowWatcher watcher(window, &session);
        QObject::connect(window, &QObject::destroyed, &loop, [&session] { session.end(ModalResponse::abort); });
        // A run stopped while its window was being shown has its code already.
        if (!session.ended)
            loop.exec(QEventLoop::DialogExec);
        if (guarded)
            window->removeEventFilter(&watcher);
    }
    sessions().pop_back();
    if (guarded && !guarded->isVisible())
        guarded->setWindowModality(Qt::NonModal);
    return session.code;
}

void ModalRun::stop(int code)
{
    if (!sessions().empty())
        sessions().back()->end(code);
}

bool ModalRun::isRunning()
{
    return !sessions().empty();
}

QWidget* ModalRun::window()
{
    return sessions().empty() ? nullptr : sessions().back()->window.data();
}

} // namespace platform
