/*
 * Turns a left press into a window move. When the window system accepts the move, no offset is
 * stored and later events go to the base class. Otherwise the press stores an offset that each
 * move subtracts from the cursor position, until the release clears it.
 */
#include "Corvane/controls/BackgroundImageView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>

namespace corvane {

BackgroundImageView::BackgroundImageView(QWidget* parent)
    : NoDropImageView(parent)
{
}

void BackgroundImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mouseDownCanMoveWindow()) {
        NoDropImageView::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // A press at (500, 300) on a window at (420, 260) stores (80, 40); dragging to (510, 300) then
    // moves the window to (430, 260).
    dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void BackgroundImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragOffset || !(event->buttons() & Qt::LeftButton)) {
        NoDropImageView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(event->globalPosition().toPoint() - *dragOffset);
}

void BackgroundImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragOffset && event->button() == Qt::LeftButton) {
        dragOffset.reset();
        event->accept();
        return;
    }
    NoDropImageView::mouseReleaseEvent(event);
}

} // namespace corvane
