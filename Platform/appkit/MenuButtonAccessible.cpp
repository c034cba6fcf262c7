/*
 * Gives buttons that open a menu an accessible interface that can open it without blocking the
 * caller. The factory goes in through GatedAccessible, so what it returns is wrapped by the gate.
 * pressedMenu decides whether a button counts, and openMenu narrows that to a visible menu, which
 * childCount, child and indexOfChild report as one extra last child.
 */
#include "Platform/appkit/MenuButtonAccessible.h"

#include "Platform/appkit/GatedAccessible.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace platform {

namespace {

// The menu a press on the button opens, else nothing.
QMenu* pressedMenu(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button))
        return push->menu();
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        const auto mode = tool->popupMode();
        // In the remaining mode, a delayed pop-up, a plain press triggers the button's own action,
        // so its menu doesn't count.
        return mode == QToolButton::InstantPopup || mode == QToolButton::MenuButtonPopup ? tool->menu() : nullptr;
    }
    return nullptr;
}

// Shows the menu under the button, from its leading edge, and returns at once;
// nothing while the button is hidden. The menu keeps itself on the screen.
void popUpMenu(QAbstractButton* button)
{
    QMenu* menu = pressedMenu(button);
    if (!menu || !button->isVisible())
        return;
    // Right to left, the menu's right edge lines up with the button's: a button 100 wide with a
    // menu 160 wide gives x = -60.
    const int x = button->isRightToLeft() ? button->width() - menu->sizeHint().width() : 0;
    menu->popup(button->mapToGlobal(QPoint(x, button->height())));
}

QAccessibleInterface* makeMenuButtonAccessible(const QString& className, QObject* object)
{
    // Qt asks with each class name up the inheritance chain, so subclasses arrive here too, and a
    // match justifies the cast below.
    if (className != QLatin1String("QPushButton") && className != QLatin1String("QToolButton"))
        return nullptr;
    auto* button = static_cast<QAbstractButton*>(object);
    return pressedMenu(button) ? new MenuButtonAccessible(button) : nullptr;
}

} // namespace

MenuButtonAccessible::MenuButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::ButtonMenu)
{
}

void MenuButtonAccessible::install()
{
    [[maybe_unused]] static const bool installed = [] {
        GatedAccessible::installFactory(&makeMenuButtonAccessible);
        return true;
    }();
}

QAbstractButton* MenuButtonAccessible::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QMenu* MenuButtonAccessible::openMenu() const
{
    QMenu* menu = pressedMenu(button());
    return menu && menu->isVisible() ? menu : nullptr;
}

QAccessible::State MenuButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.pressed = button()->isDown();
    if (auto* push = qobject_cast<QPushButton*>(button()))
        state.defaultButton = push->isDefault();
    return state;
}

int MenuButtonAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0);
}

QAccessibleInterface* MenuButtonAccessible::child(int index) const
{
    // With no other children and the menu open, childCount is 1, child(0) is the menu and
    // indexOfChild gives 0; the three must agree.
    if (QMenu* menu = openMenu(); menu && index == QAccessibleWidget::childCount())
        return QAccessible::queryAccessibleInterface(menu);
    return QAccessibleWidget::child(index);
}

int MenuButtonAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Compares objects, not interface pointers, as the menu's interface may be a gate around the
    // toolkit's.
    if (QMenu* menu = openMenu(); menu && child && child->object() == menu)
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

QStringList MenuButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << showMenuAction();
    return names + QAccessibleWidget::actionNames();
}

void MenuButtonAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // The caller waits for this call's answer; a menu opened inside it would hold it until the menu closed.
    QMetaObject::invokeMethod(button(), [shown = QPointer<QAbstractButton>(button())] {
        // The button may be deleted before the queued call runs. popUpMenu also looks up the menu
        // and the visibility afresh.
        if (shown)
            popUpMenu(shown);
    }, Qt::QueuedConnection);
}

} // namespace platform
