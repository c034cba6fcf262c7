#pragma once

#include <QtWidgets/QPushButton>

namespace vellora {

// A push button that opens its menu (QPushButton::setMenu). A click or a key
// opens it as on any push button. The accessibility bus's ShowMenu and Press
// open it after the call has returned, without holding the main loop while it
// shows, and the open menu is the button's child in the accessibility tree:
// a screen reader that waits for its call's answer goes on to read and choose
// the items from the button.
class PopUpButton : public QPushButton {
    Q_OBJECT

public:
    explicit PopUpButton(const QString& title, QWidget* parent = nullptr);

    // Shows the menu below the button and returns at once; nothing while the button is hidden.
    void popUpMenu();
};

} // namespace vellora
