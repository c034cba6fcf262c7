/*
 * Turns a live widget into a PNG on disk. The window is shown if hidden, events are run until its
 * layout and fades settle, and only then are the pixels grabbed, so the order of these steps
 * matters.
 */
#include "testing/WindowGrab.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace vellora_testing {

namespace {

QString windowName(const QWidget& window)
{
    if (!window.objectName().isEmpty())
        return window.objectName();
    const QString className = QString::fromLatin1(window.metaObject()->className());
    // Section -1 is the text after the last "::", so "corvane::FadingPictureView" gives
    // "FadingPictureView"; a name without "::" stays whole.
    return className.section(QStringLiteral("::"), -1);
}

// A cross-fade lays a fading picture of what went away over the window.
bool isFading(const QWidget& window)
{
    const auto views = window.findChildren<QWidget*>();
    // Matches by class name at run time, so renaming that class would end the wait early without a
    // compile error.
    return std::any_of(views.begin(), views.end(), [](const QWidget* view) { return view->inherits("corvane::FadingPictureView"); });
}

QString fileSafe(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    // A whole run of other characters becomes one underscore: "a / b" gives "a_b".
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

QString saveWindowGrab(QWidget* window, const QString& state)
{
    if (!window)
        return {};
    if (!window->isVisible())
        window->show();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    // The grab shows the window as it stands once its fades have ended.
    processEventsUntil([window] { return !isFading(*window); }, 5000);
    const QDir folder(QStringLiteral(VELLORA_SCREENS_DIR));
    // Saving a pixmap creates no folders, so the folder and its parents must exist first.
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    const QString path = folder.filePath(fileSafe(windowName(*window) + QLatin1Char('-') + state) + QStringLiteral(".png"));
    return window->grab().save(path, "PNG") ? path : QString();
}

} // namespace vellora_testing
