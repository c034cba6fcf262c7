#pragma once

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

class QAbstractButton;
class QMenu;

namespace platform {

// How assistive technology sees a button that opens its menu when pressed (a
// QPushButton with a menu, a QToolButton with a menu in instant or menu-button
// pop-up mode): a menu button whose ShowMenu and Press open the menu below it
// once the call has returned, without holding the main loop while it shows,
// and whose last child is the menu while it is open. A screen reader that
// waits for its call's answer goes on to read and choose the items from the
// button.
class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(QAbstractButton* button);

    // Serves every such button asked for its interface from now on; buttons
    // get their menu before they are first asked. Installing again changes nothing.
    static void install();

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAbstractButton* button() const;
    // The button's menu while it shows, else nothing.
    QMenu* openMenu() const;
};

} // namespace platform
