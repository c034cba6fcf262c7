#pragma once

#include "Corvane/controls/TintedButtonLook.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QIcon>

#include <optional>

class QPainter;
class QStyleOptionButton;
class QWidget;

namespace corvane {

// The state and drawing of a tinted button: which look applies now, and how
// the background gradient, the tinted icon and the coloured title are drawn.
struct TintedButtonCell {
    TintedButtonLook look;
    bool isHover = false;
    bool isPressed = false;
    bool isEnabled = true;

    // Disabled wins over pressed, pressed over hover; each falls back to the tint value.
    std::optional<QColor> currentImageColor() const;
    std::optional<QColor> currentTextColor() const;
    std::optional<QGradientStops> currentBackgroundGradient() const;

    // The corner radius of the background in `rect`.
    double backgroundRadiusIn(const QRectF& rect) const;
    // Draws the button described by `option` on `widget`: the background (the
    // gradient, or the style's bevel without one), then icon and title inside
    // the frame inset by half of `expandedSize` on each side.
    void draw(QPainter& painter, const QStyleOptionButton& option, const QWidget& widget,
        const std::optional<QSizeF>& expandedSize) const;

    // `icon` at `size` with every visible pixel in `color`, its alpha kept.
    static QPixmap tintedPixmap(const QIcon& icon, const QSize& size, const QColor& color);
};

} // namespace corvane
