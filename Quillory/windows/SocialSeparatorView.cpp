/*
 * Fills its whole area with the kit's separator colour, looked up at each paint; without such a
 * colour it paints nothing.
 */
#include "Quillory/windows/SocialSeparatorView.h"

#include "Quillory/windows/KitColors.h"

#include <QtGui/QPainter>

namespace quillory {

SocialSeparatorView::SocialSeparatorView(QWidget* parent) : QWidget(parent) {}

void SocialSeparatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const std::optional<QColor> colour = KitColors::named(QStringLiteral("SocialButtonsSeparatorColor")))
        painter.fillRect(rect(), *colour);
}

} // namespace quillory
