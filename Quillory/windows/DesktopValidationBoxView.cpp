/*
 * Draws the frame from isValidField and radius, which are plain fields, so whoever changes them
 * must also call update.
 */
#include "Quillory/windows/DesktopValidationBoxView.h"

#include "Quillory/windows/ValidationBezel.h"

#include <QtGui/QPainter>

namespace quillory {

DesktopValidationBoxView::DesktopValidationBoxView(QWidget* parent) : QWidget(parent) {}

void DesktopValidationBoxView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ValidationBezel::draw(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, isValidField);
}

} // namespace quillory
