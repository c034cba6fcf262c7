#pragma once

#include <QtCore/QRectF>

namespace vellora {

// Where a chart draws its parts inside a view, in the view's coordinates
// (y grows downwards).
struct ChartLayout {
    QRectF boundsRect;
    QRectF dataRect;
    QRectF abscissaRect;
    QRectF ordinateRect;
    QRectF legendRect;
};

} // namespace vellora
