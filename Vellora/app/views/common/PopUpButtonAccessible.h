#pragma once

#include <QtGui/QAccessible>
#include <QtWidgets/QAccessibleWidget>

class QMenu;

namespace vellora {

class PopUpButton;

// How assistive technology sees a pop-up button: a menu button named by its
// accessible name, whose ShowMenu and Press open the menu once the call has
// returned, and whose last child is the menu while it is open.
class PopUpButtonAccessible : public QAccessibleWidget {
public:
    explicit PopUpButtonAccessible(PopUpButton* button);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    PopUpButton* button() const;
    // The button's menu while it shows, else nothing.
    QMenu* openMenu() const;
};

} // namespace vellora
