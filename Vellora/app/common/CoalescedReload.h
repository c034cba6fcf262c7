#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

namespace vellora {

// Runs a view's reload at most once per main-loop turn and at most about 30
// times a second, however often it is asked for, so that a burst of model
// changes or job progress costs the main loop one reload.
class CoalescedReload : public QObject {
    Q_OBJECT

public:
    static constexpr int minimumIntervalMilliseconds = 33;

    explicit CoalescedReload(std::function<void()> reload, QObject* parent = nullptr);

    // Asks for a reload; any thread may ask, the reload runs on this object's thread.
    void schedule();
    bool isScheduled() const { return timer.isActive(); }
    // Runs a scheduled reload now.
    void flush();

private:
    void scheduleOnOwnThread();
    void run();

    std::function<void()> reload;
    QTimer timer;
    QElapsedTimer sinceLastRun;
};

} // namespace vellora
