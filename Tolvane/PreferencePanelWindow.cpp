/*
 * Provides a main window whose size changes only through setFrame, which fixes it again after each
 * change. The default constructor starts from the default frame and replaces it with the recorded
 * one if there is any.
 */
#include "Tolvane/PreferencePanelWindow.h"

#include "Tolvane/TolvaneDumbClass.h"
#include "Platform/appkit/FrameAutosave.h"
#include "Platform/appkit/WindowController.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>

namespace tolvane {

QRect PreferencePanelWindow::defaultWindowFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(100, 100, 420, 400);
    const QRect screenFrame = screen->geometry();
    // A 1920 x 1080 screen gives (750, 340).
    return QRect(int((screenFrame.width() - 420) * 0.5), int((screenFrame.height() - 400) * 0.5), 420, 400);
}

Qt::WindowFlags PreferencePanelWindow::defaultWindowSytleMask()
{
    return Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint;
}

PreferencePanelWindow::PreferencePanelWindow(const QRect& contentRect, Qt::WindowFlags styleMask) : QMainWindow(nullptr, styleMask)
{
    setObjectName(QStringLiteral("PreferencePanelWindow"));
    // PreferencePanelController swaps pages only in a window that has a central widget, so an
    // empty one is put in from the start.
    setCentralWidget(new QWidget);
    setFrame(contentRect);
}

PreferencePanelWindow::PreferencePanelWindow() : PreferencePanelWindow(defaultWindowFrame(), defaultWindowSytleMask())
{
    const QString autosaveName = QString::fromLatin1(defaultAutosaveName);
    platform::FrameAutosave::setName(this, autosaveName);
    if (const auto recorded = platform::FrameAutosave::recordedFrame(autosaveName))
        setFrame(*recorded);
    setTitleVisible(false);
    setWindowTitle(TolvaneDumbClass::bundle().localizedString(QStringLiteral("PreferencePanelWindowTitle")));
}

void PreferencePanelWindow::setFrame(const QRect& frame)
{
    // The limits from the last setFixedSize must be lifted first, or setGeometry would be held to
    // the old size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(frame);
    setFixedSize(frame.size());
}

void PreferencePanelWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here and not passed on; other keys go to QMainWindow.
    if (event->key() == Qt::Key_Escape) {
        // Closes without asking whether the window may close.
        hide();
        platform::WindowController::closeWithoutAsking(this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace tolvane
