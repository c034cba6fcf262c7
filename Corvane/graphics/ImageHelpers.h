#pragma once

#include "Platform/foundation/EdgeInsets.h"

#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <optional>

class QPainter;

namespace corvane {

// The rectangle that lines the image up with others (its drawn content, less
// shadows and margins), carried with the image; the whole image unless set.
QRectF alignmentRect(const QImage& image);
void setAlignmentRect(QImage& image, const QRectF& rect);
// The edges that keep their size when the image is stretched; only the middle
// stretches. None unless set.
platform::EdgeInsets capInsets(const QImage& image);
void setCapInsets(QImage& image, const platform::EdgeInsets& insets);
// Draws the image stretched over `target`: the corners keep their size, the
// edges stretch along their side and the middle both ways. Cap insets larger
// than the target shrink in proportion.
void drawStretched(QPainter& painter, const QImage& image, const QRectF& target);

// The image scaled by `scale` and painted over with `color` in proportion to
// each pixel's opacity (source-atop): transparent pixels stay transparent; its
// alignment rectangle is scaled too. An image with no width or height is given
// back as it is.
QImage tintedImage(const QImage& image, const QColor& color, double scale);
// A (2r x 2r) black rounded rectangle of corner radius r with cap insets of r
// on every side, to stretch as a mask of any size.
QImage roundedMask(double radius);
// An image of that size filled with the colour.
QImage solidImage(const QSize& size, const QColor& color);
// (0, 0, width, height) of the image.
QRectF imageRect(const QImage& image);
// The largest width and, separately, the largest height among the icon's
// sizes; (0, 0) for an icon that has none.
QSize maxRepSize(const QIcon& icon);
// (0, 0) with the size maxRepSize.
QRectF maxRepRect(const QIcon& icon);
bool hasRepresentation(const QIcon& icon);
// The first of the icon's pixmaps, in the order they were added, as an image;
// none for an icon with no pixmaps (one drawn straight from an SVG file).
// Needs a GUI application.
std::optional<QImage> toBitmapRep(const QIcon& icon);

} // namespace corvane
