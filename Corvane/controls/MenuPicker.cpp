#include "Corvane/controls/MenuPicker.h"

#include <QtGui/QMouseEvent>

namespace corvane {

MenuPicker::MenuPicker(QWidget* parent)
    : QPushButton(parent)
{
}

void MenuPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    showMenu();
}

void MenuPicker::showMenu()
{
    if (!pickerMenu || !window()->isVisible())
        return;
    // One point to the left of the button and 4 points up, so the menu's frame
    // lines up with the button's bottom edge.
    pickerMenu->popup(mapToGlobal(QPoint(-1, height() - 4)));
}

} // namespace corvane
