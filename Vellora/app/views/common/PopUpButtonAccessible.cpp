/*
 * Adds the open menu and the menu actions to what QAccessibleWidget reports for the button. The
 * child methods each ask openMenu() at the time of the call and place the menu after the base
 * class's children, so they agree on its index. Actions that open the menu are queued rather than
 * run inside the call.
 */
#include "Vellora/app/views/common/PopUpButtonAccessible.h"

#include "Vellora/app/views/common/PopUpButton.h"

#include <QtWidgets/QMenu>

namespace vellora {

PopUpButtonAccessible::PopUpButtonAccessible(PopUpButton* button)
    : QAccessibleWidget(button, QAccessible::ButtonMenu)
{
}

PopUpButton* PopUpButtonAccessible::button() const
{
    // The constructor takes only a PopUpButton, which makes this cast valid.
    return static_cast<PopUpButton*>(widget());
}

QMenu* PopUpButtonAccessible::openMenu() const
{
    QMenu* menu = button()->menu();
    return menu && menu->isVisible() ? menu : nullptr;
}

QAccessible::State PopUpButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.pressed = button()->isDown();
    state.defaultButton = button()->isDefault();
    return state;
}

int PopUpButtonAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0);
}

QAccessibleInterface* PopUpButtonAccessible::child(int index) const
{
    // With two base children, the open menu is child 2; once it closes, that index goes to the
    // base class like any other.
    if (QMenu* menu = openMenu(); menu && index == QAccessibleWidget::childCount())
        return QAccessible::queryAccessibleInterface(menu);
    return QAccessibleWidget::child(index);
}

int PopUpButtonAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (QMenu* menu = openMenu(); menu && child && child->object() == menu)
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}

QStringList PopUpButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << showMenuAction();
    return names + QAccessibleWidget::actionNames();
}

void PopUpButtonAccessible::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Enabled state is checked during the call; popUpMenu() checks for a menu and for visibility
    // later, when the queued call runs.
    if (!widget()->isEnabled())
        return;
    // The caller waits for this call's answer; a menu opened inside it would hold it until the menu closed.
    QMetaObject::invokeMethod(button(), &PopUpButton::popUpMenu, Qt::QueuedConnection);
}

} // namespace vellora
