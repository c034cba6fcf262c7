#include "Corvane/controls/ShareMenuPicker.h"

#include "Corvane/controls/ControlHelpers.h"

#include <QtGui/QMouseEvent>

namespace corvane {

ShareMenuPicker::ShareMenuPicker(QWidget* parent)
    : QPushButton(parent)
{
}

void ShareMenuPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT clicked(isChecked());
    performAction(*this);
}

void ShareMenuPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // The press already sent the action.
    event->accept();
}

} // namespace corvane
