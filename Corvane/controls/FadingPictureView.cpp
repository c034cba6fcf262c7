/*
 * Paints a stored picture at the current opacity; each change of opacity schedules a repaint, and
 * an unchanged value schedules none.
 */
#include "Corvane/controls/FadingPictureView.h"

#include <QtGui/QPainter>

#include <utility>

namespace corvane {

FadingPictureView::FadingPictureView(QPixmap picture_, QWidget& parent)
    : QWidget(&parent)
    , picture(std::move(picture_))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void FadingPictureView::setOpacity(double opacity)
{
    if (currentOpacity == opacity)
        return;
    currentOpacity = opacity;
    update();
}

void FadingPictureView::paintEvent(QPaintEvent*)
{
    if (currentOpacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(currentOpacity);
    // Stretches the picture to the widget's size, so other proportions would distort it.
    painter.drawPixmap(rect(), picture);
}

} // namespace corvane
