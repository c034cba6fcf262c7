/*
 * Paints the frame in layers: background, four shadow rings, then the coloured line over them.
 */
#include "Quillory/windows/ValidationBezel.h"

#include "Platform/appkit/DarkLook.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>

#include <algorithm>

namespace quillory {

void ValidationBezel::draw(QPainter& painter, const QRectF& rect, qreal radius, bool isValidField)
{
    const QColor fill = platform::DarkLook::palette().color(QPalette::Base);
    const QColor line = isValidField ? QColor(Qt::gray) : QColor(Qt::red);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    // From here on nothing is drawn outside the rounded panel, until restore() gives the painter
    // back its old clip.
    painter.setClipPath(path);
    // The inner shadow: white 0.2 at alpha 0.4, fading over 4 points.
    for (int step = 1; step <= 4; ++step) {
        // Alpha falls with each ring: 0.4 * 4 / 5 = 0.32 at step 1, down to 0.08 at step 4.
        QColor shadow = QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.4f * float(5 - step) / 5.0f);
        painter.setPen(QPen(shadow, 1.0));
        const qreal inset = step;
        // The corner radius shrinks with the inset and stops at 0.
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), std::max<qreal>(radius - inset, 0), std::max<qreal>(radius - inset, 0));
    }
    painter.setPen(QPen(line, 2.0));
    painter.drawPath(path);
    painter.restore();
}

} // namespace quillory
