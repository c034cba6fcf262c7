#pragma once

#include <QtCore/QString>

#include <functional>

namespace corvane {

// Starts a new copy of the application after a delay and ends this one. The
// new copy is started only once termination is agreed: when a window refuses
// to close (a job running, a message being sent) nothing is started and the
// application goes on. The delay and the executable path reach the starting
// shell as separate arguments, never as part of its script.
class Relauncher {
public:
    // This application's executable, every window asked to close, and the event loop ended.
    Relauncher();

    QString executablePath;
    // Answers whether the application may terminate.
    std::function<bool()> requestTermination;
    // Ends the application once the new copy is on its way.
    std::function<void()> terminate;

    // False when termination was refused (nothing started).
    bool relaunch(double delaySeconds) const;

    // Runs /bin/sh, detached, to sleep `delaySeconds` and then run `executable`;
    // false when the shell cannot be started.
    static bool startDelayed(const QString& executable, double delaySeconds);
};

} // namespace corvane
