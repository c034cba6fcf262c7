#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/Size.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QTransform>

namespace corvane {

// The one place where geometry crosses between the y-up drawing space and
// Qt's y-down coordinates, inside a container (widget, image) of the given
// height.

QPointF toQt(platform::Point point, double containerHeight);
platform::Point fromQt(const QPointF& point, double containerHeight);
QSizeF toQt(platform::Size size);
platform::Size fromQt(const QSizeF& size);
// The standardized rectangle; its top (maxY) becomes Qt's top edge.
QRectF toQt(const platform::Rect& rect, double containerHeight);
platform::Rect fromQt(const QRectF& rect, double containerHeight);
// A painter transform under which y-up geometry can be drawn as it is.
QTransform yUpTransform(double containerHeight);

} // namespace corvane
