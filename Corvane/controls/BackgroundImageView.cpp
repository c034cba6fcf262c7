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
    QWindow* handle = window()->windowHandle();
    if (event->button() == Qt::LeftButton && handle && handle->startSystemMove()) {
        event->accept();
        return;
    }
    NoDropImageView::mousePressEvent(event);
}

} // namespace corvane
