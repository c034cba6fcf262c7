/*
 * Ends the application and starts its successor in a fixed order: ask, start, terminate. By
 * default, asking puts the question to each visible window and then closes them, and terminating
 * leaves the event loop. The successor is launched by a detached shell that sleeps first, so the
 * wait outlives this process.
 */
#include "Corvane/controls/Relauncher.h"

#include "Corvane/foundation/text/ShortestDecimalText.h"
#include "Platform/appkit/WindowController.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cmath>

namespace corvane {

namespace {

// Every shown window is asked before any closes, so a refusal leaves them all open.
bool closeEveryWindow()
{
    // Guarded pointers, since closing one window may destroy others in the list.
    QList<QPointer<QWidget>> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::Desktop)
            shown.append(window);
    }
    for (const auto& window : shown) {
        if (window && !platform::WindowController::mayClose(window))
            return false;
    }
    for (const auto& window : shown) {
        if (window)
            platform::WindowController::closeWithoutAsking(window);
    }
    return true;
}

} // namespace

Relauncher::Relauncher()
    : executablePath(QCoreApplication::applicationFilePath())
    , requestTermination(&closeEveryWindow)
    , terminate([] { QCoreApplication::exit(0); })
{
}

bool Relauncher::relaunch(double delaySeconds) const
{
    // An unset requestTermination counts as consent.
    if (requestTermination && !requestTermination())
        return false;
    startDelayed(executablePath, delaySeconds);
    if (terminate)
        terminate();
    return true;
}

bool Relauncher::startDelayed(const QString& executable, double delaySeconds)
{
    // A NaN, infinite or negative delay becomes 0, so -2 starts the copy at once.
    const double delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0;
    // "$1" and "$2" are expanded as words, so no character of the path is read as shell syntax.
    const QStringList arguments{QStringLiteral("-c"), QStringLiteral("sleep \"$1\" && exec \"$2\""), QStringLiteral("sh"),
        shortestDecimalText(delay), executable};
    // The shell takes the argument after the script as $0, so "sh" fills that place and the delay
    // and path land in $1 and $2.
    return QProcess::startDetached(QStringLiteral("/bin/sh"), arguments);
}

} // namespace corvane
