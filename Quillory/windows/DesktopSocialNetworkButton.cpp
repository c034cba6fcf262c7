/*
 * Paints a capsule button whose colours follow its state. Each paint asks SocialNetworkButtonCell
 * for shape and colours, and the cell reads the state back through isActive and isDown. No colour
 * is cached, so a change of state needs only a repaint.
 */
#include "Quillory/windows/DesktopSocialNetworkButton.h"

#include "Quillory/windows/SocialNetworkButtonCell.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace quillory {

DesktopSocialNetworkButton::DesktopSocialNetworkButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

bool DesktopSocialNetworkButton::isActive() const
{
    return isEnabled() && window() && window()->isActiveWindow();
}

QSize DesktopSocialNetworkButton::sizeHint() const
{
    if (text().isEmpty())
        return {30, 30};
    // A title 50 pixels wide with an icon asks for 50 + 30 + 20 = 100 by 30.
    return {fontMetrics().horizontalAdvance(text()) + 30 + (icon().isNull() ? 0 : 20), 30};
}

void DesktopSocialNetworkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel = SocialNetworkButtonCell::bezelRect(QRectF(rect()));
    const qreal radius = SocialNetworkButtonCell::bezelRadius(bezel);
    QPainterPath path;
    path.addRoundedRect(bezel, radius, radius);
    // A soft shadow under the capsule.
    painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 26));
    painter.fillPath(path, SocialNetworkButtonCell::buttonColor(this));

    const QColor tint = SocialNetworkButtonCell::buttonTintColor(this);
    // At 30 by 30 the bezel is 26 by 26 with radius 13, so the content is 13 by 22 and an icon
    // gets a side of 13 - 4 = 9.
    QRectF content = bezel.adjusted(radius / 2, 2, -radius / 2, -2);
    if (!icon().isNull()) {
        const int side = int(std::min(content.height(), content.width())) - 4;
        QImage image = icon().pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tinting(&image);
        // SourceIn keeps the icon's alpha and replaces its colours, so the icon acts as a mask for
        // the tint.
        tinting.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinting.fillRect(image.rect(), tint);
        tinting.end();
        // An icon alone is centred; beside a title it stands at the left, and the title is centred
        // in what remains.
        const qreal left = text().isEmpty() ? content.center().x() - side / 2.0 : content.left();
        painter.drawImage(QPointF(left, content.center().y() - side / 2.0 - 0.5), image);
        content.setLeft(left + side + 4);
    }
    if (!text().isEmpty()) {
        painter.setPen(tint);
        painter.drawText(content, Qt::AlignCenter, text());
    }
}

void DesktopSocialNetworkButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Following the window: the colours change as it gains or loses activation.
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
}

} // namespace quillory
