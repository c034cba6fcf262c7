/*
 * Small helpers for menu items and a busy indicator; removing an item only detaches it from its
 * menus and does not delete it.
 */
#include "Corvane/controls/MenuHelpers.h"

#include <QtWidgets/QProgressBar>

namespace corvane {

QAction* addItem(QMenu& menu, const QString& title, std::function<void()> action)
{
    QAction* item = menu.addAction(title);
    item->setShortcut(QKeySequence());
    // An empty function is not connected, since calling it would throw. The item is also the
    // connection's context, so the action goes when the item does.
    if (action)
        QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    return item;
}

QAction* makeMenuItem(const QString& title, int tag, QObject* parent)
{
    auto* item = new QAction(title, parent);
    item->setShortcut(QKeySequence());
    item->setData(tag);
    return item;
}

void removeFromParent(QAction& item)
{
    // associatedObjects returns a copy of the list, so removing while looping is fine.
    for (QObject* holder : item.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder))
            menu->removeAction(&item);
    }
}

void removeIf(QAction& item, bool condition)
{
    if (condition)
        removeFromParent(item);
}

void setAnimating(QProgressBar& indicator, bool animating)
{
    // A range of 0...0 is the moving busy look; 0...1 at 0 stands still and empty.
    indicator.setRange(0, animating ? 0 : 1);
    if (!animating)
        indicator.setValue(0);
}

} // namespace corvane
