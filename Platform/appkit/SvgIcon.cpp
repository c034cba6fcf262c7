/*
 * Renders one SVG into a pixmap per listed size and gathers them in a single icon, so a fitting
 * size is at hand wherever it is shown.
 */
#include "Platform/appkit/SvgIcon.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

namespace platform {

std::optional<QIcon> svgIcon(const QString& path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return std::nullopt;
    QIcon icon;
    for (const int side : {16, 19, 24, 32, 38, 48, 64}) {
        QPixmap pixmap(side, side);
        // A new QPixmap starts with undefined pixels, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace platform
