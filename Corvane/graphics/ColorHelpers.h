#pragma once

// Hexadecimal texts, blending, gradients and named colours on QColor, through
// the RGBA model. Used on the main thread by the views that draw.

#include "Corvane/graphics/RGBA.h"

#include <QtGui/QColor>
#include <QtGui/QLinearGradient>

#include <optional>

namespace corvane {

// The colours of the interface's named colour table.
enum class SystemColor { blue, brown, cyan, darkGray, gray, green, lightGray, magenta, orange, purple, red, yellow };

// The colour of a hexadecimal text (RGBA::fromHexString), or nothing.
std::optional<QColor> colorFromHexString(QStringView text);
QColor colorFromRGBA(const RGBA& rgba);
// The colour's red, green, blue and alpha.
RGBA rgbaOf(const QColor& color);
QString hexString(const QColor& color);

// A gradient of this one colour, stops at 0 and 1, so it paints the colour
// evenly (no location is left undefined).
QLinearGradient gradient(const QColor& color);
// The colour blended toward its fully transparent copy by 1 - alpha: 1 keeps
// it, 0 makes it transparent, 0.25 leaves a quarter of its opacity.
QColor withAlphaBlending(const QColor& color, double alpha);
QColor grayColor(double gray, double alpha);
// An opaque colour whose components are each one of 0.00 ... 0.99.
QColor randomColor();
QColor systemColor(SystemColor name);

} // namespace corvane
