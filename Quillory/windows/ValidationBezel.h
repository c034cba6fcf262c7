#pragma once

#include <QtCore/QRectF>

class QPainter;

namespace quillory {

// The frame of the kit's validation inputs: a rounded panel in the control
// background colour with a soft inner shadow and a line that is grey while the
// input is shown as valid and red while it is shown as faulty. Only the inner
// half of the line shows, as the panel clips it.
class ValidationBezel {
public:
    static void draw(QPainter& painter, const QRectF& rect, qreal radius, bool isValidField);
};

} // namespace quillory
