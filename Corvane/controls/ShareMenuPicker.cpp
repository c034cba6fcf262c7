/*
 * Sends the button's action on the left press and swallows the release, so QPushButton's own
 * release handling cannot send a second click. Other buttons and a disabled picker keep the base
 * class's press handling. The show methods turn a side into a screen edge, and showServices places
 * the menu there.
 */
#include "Corvane/controls/ShareMenuPicker.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/ViewHelpers.h"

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

void ShareMenuPicker::showAtTop(QWidget& view)
{
    showServices(view, isFlipped(view) ? Qt::BottomEdge : Qt::TopEdge);
}

void ShareMenuPicker::showAtBottom(QWidget& view)
{
    showServices(view, isFlipped(view) ? Qt::TopEdge : Qt::BottomEdge);
}

void ShareMenuPicker::showAtLeft(QWidget& view)
{
    showServices(view, Qt::LeftEdge);
}

void ShareMenuPicker::showAtRight(QWidget& view)
{
    showServices(view, Qt::RightEdge);
}

void ShareMenuPicker::showServices(QWidget& view, Qt::Edge edge)
{
    // The guarded pointer turns null when the menu is destroyed elsewhere, so this test also
    // covers a menu that has gone.
    if (!services || !view.window()->isVisible())
        return;
    const QRect anchor(view.mapToGlobal(QPoint(0, 0)), view.size());
    services->popup(placedBeside(anchor, services->sizeHint(), edge, 0));
}

} // namespace corvane
