/*
 * Paints three overlapping photo cards with QPainter, without loading any image. paintEvent places
 * the cards around the widget's centre and calls drawPhoto from back to front, because later cards
 * cover earlier ones. Offsets and angles are matched to the fixed size: the left card's corner
 * reaches about 103 pixels left of the centre, where 109 are available.
 */
#include "Vellora/app/sections/welcome/WelcomePictureView.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace vellora {

namespace {

// One photo: a white-edged card with a dusk landscape, turned by `degrees` about its centre.
void drawPhoto(QPainter& painter, const QPointF& centre, double degrees, double dim)
{
    const QRectF card(-70, -48, 140, 96);
    painter.save();
    // The card is laid out around the origin, so the turn pivots on its centre. Without the save
    // and restore, the shift and turn would carry over into the next photo.
    painter.translate(centre);
    painter.rotate(degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(card.translated(0, 3), 5, 5);
    painter.setBrush(QColor::fromRgbF(0.92 * dim, 0.92 * dim, 0.90 * dim));
    painter.drawRoundedRect(card, 5, 5);

    const QRectF picture = card.adjusted(6, 6, -6, -6);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor::fromRgbF(0.16 * dim, 0.22 * dim, 0.45 * dim));
    sky.setColorAt(0.7, QColor::fromRgbF(0.93 * dim, 0.55 * dim, 0.32 * dim));
    painter.setBrush(sky);
    painter.drawRect(picture);
    painter.setBrush(QColor::fromRgbF(1.0 * dim, 0.86 * dim, 0.55 * dim));
    painter.drawEllipse(QPointF(picture.center().x() + 22, picture.top() + 38), 9, 9);
    // Drawn after the sun so that the ridge covers the sun's lower edge: the sun reaches down to y
    // = 5, while the ridge at its centre stands near y = 1.
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left(), picture.bottom() - 22);
    hills.lineTo(picture.left() + 40, picture.bottom() - 44);
    hills.lineTo(picture.left() + 70, picture.bottom() - 26);
    hills.lineTo(picture.left() + 96, picture.bottom() - 50);
    hills.lineTo(picture.right(), picture.bottom() - 20);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    painter.setBrush(QColor::fromRgbF(0.10 * dim, 0.12 * dim, 0.18 * dim));
    painter.drawPath(hills);
    painter.restore();
}

} // namespace

WelcomePictureView::WelcomePictureView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void WelcomePictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center();
    // The two rear cards are darkened by a smaller dim factor, which makes the full-brightness
    // card stand out in front.
    drawPhoto(painter, centre + QPointF(-26, 6), -9, 0.55);
    drawPhoto(painter, centre + QPointF(26, 4), 7, 0.7);
    drawPhoto(painter, centre, -1, 1.0);
}

} // namespace vellora
