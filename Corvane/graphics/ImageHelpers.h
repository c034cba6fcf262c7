#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>

namespace corvane {

// The image scaled by `scale` and painted over with `color` in proportion to
// each pixel's opacity (source-atop): transparent pixels stay transparent. An
// image with no width or height is given back as it is.
QImage tintedImage(const QImage& image, const QColor& color, double scale);
// A (2r x 2r) black rounded rectangle of corner radius r, to stretch as a mask.
QImage roundedMask(double radius);
// An image of that size filled with the colour.
QImage solidImage(const QSize& size, const QColor& color);
// (0, 0, width, height) of the image.
QRectF imageRect(const QImage& image);
// The largest width and, separately, the largest height among the icon's
// sizes; (0, 0) for an icon that has none.
QSize maxRepSize(const QIcon& icon);
bool hasRepresentation(const QIcon& icon);

} // namespace corvane
