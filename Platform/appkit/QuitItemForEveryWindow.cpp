/*
 * Filters the events of the whole application and adds the shared quit action to a window as it
 * shows, unless the window already holds one.
 */
#include "Platform/appkit/QuitItemForEveryWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace platform {

namespace {

bool hasQuitItem(const QWidget& window)
{
    const auto isQuit = [](const QAction* item) { return item->menuRole() == QAction::QuitRole; };
    // actions() finds items added to the window but parented elsewhere; findChildren searches
    // recursively and finds those created deeper inside it.
    const QList<QAction*> own = window.actions();
    const QList<QAction*> children = window.findChildren<QAction*>();
    return std::any_of(own.cbegin(), own.cend(), isQuit) || std::any_of(children.cbegin(), children.cend(), isQuit);
}

} // namespace

QuitItemForEveryWindow::QuitItemForEveryWindow(QAction* quitItem, QObject* parent) : QObject(parent), quit(quitItem)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitItemForEveryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !quit)
        return false;
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    // Child widgets get Show events too, hence the isWindow test.
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
        return false;
    if (!hasQuitItem(*window))
        window->addAction(quit);
    // False lets the event go on to the window.
    return false;
}

} // namespace platform
