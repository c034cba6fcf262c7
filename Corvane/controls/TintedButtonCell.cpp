/*
 * Draws a button from colours and gradients chosen by state. draw paints the background first,
 * then the icon and title as one centred group, asking the current... methods for the values that
 * fit the cell's state flags. Where they give none, it falls back to the widget's style, the
 * icon's own pixmap or the palette. Drawing changes nothing in the cell, so its owner must keep
 * the flags up to date and ask for the repaint.
 */
#include "Corvane/controls/TintedButtonCell.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {

namespace {

// Disabled outranks pressed, and pressed outranks hover. A state without its own value takes the
// tint, so a pressed button with no pressed colour shows the tint even under the mouse, not the
// hover colour.
template <typename Value>
std::optional<Value> byState(const TintedButtonCell& cell, const std::optional<Value>& tint, const std::optional<Value>& hover,
    const std::optional<Value>& pressed, const std::optional<Value>& disabled)
{
    if (!cell.isEnabled)
        return disabled ? disabled : tint;
    if (cell.isPressed)
        return pressed ? pressed : tint;
    if (cell.isHover)
        return hover ? hover : tint;
    return tint;
}

QLinearGradient gradientAcross(const QRectF& rect, const QGradientStops& stops, double degrees)
{
    // y grows downwards: a positive angle turns the direction upwards on screen.
    const double radians = degrees * std::numbers::pi / 180;
    const QPointF direction(std::cos(radians), -std::sin(radians));
    // Half the rectangle's extent along the direction, so the end stops fall on its edges or
    // corners. For 100 x 40 this is 50 at 0 degrees, 20 at 90 and about 49.5 at 45.
    const double halfLength = (std::abs(direction.x()) * rect.width() + std::abs(direction.y()) * rect.height()) * 0.5;
    QLinearGradient gradient(rect.center() - direction * halfLength, rect.center() + direction * halfLength);
    gradient.setStops(stops);
    return gradient;
}

} // namespace

std::optional<QColor> TintedButtonCell::currentImageColor() const
{
    return byState(*this, look.imageTintColor, look.imageHoverColor, look.imagePressedColor, look.imageDisabledColor);
}

std::optional<QColor> TintedButtonCell::currentTextColor() const
{
    return byState(*this, look.textTintColor, look.textHoverColor, look.textPressedColor, look.textDisabledColor);
}

std::optional<QGradientStops> TintedButtonCell::currentBackgroundGradient() const
{
    return byState(*this, look.backgroundTintGradient, look.backgroundHoverGradient, look.backgroundPressedGradient,
        look.backgroundDisabledGradient);
}

double TintedButtonCell::backgroundRadiusIn(const QRectF& rect) const
{
    // Never more than half the shorter side: a radius of 30 in a 100 x 20 rectangle becomes 10.
    return std::min(std::min(rect.width(), rect.height()) * 0.5, look.backgroundRadius.value_or(0));
}

QPixmap TintedButtonCell::tintedPixmap(const QIcon& icon, const QSize& size, const QColor& color)
{
    QPixmap pixmap = icon.pixmap(size);
    QPainter painter(&pixmap);
    // Colours only where the icon has pixels and keeps their transparency, so the icon's shape
    // survives the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

void TintedButtonCell::draw(QPainter& painter, const QStyleOptionButton& option, const QWidget& widget,
    const std::optional<QSizeF>& expandedSize) const
{
    const QRectF bounds = option.rect;
    if (bounds.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto gradient = currentBackgroundGradient()) {
        const double radius = backgroundRadiusIn(bounds);
        QPainterPath path;
        path.addRoundedRect(bounds, radius, radius);
        painter.fillPath(path, gradientAcross(bounds, *gradient, look.backgroundGradientAngle.value_or(0)));
    } else {
        widget.style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, &widget);
    }

    // The expanded size is the total for both sides: 20 x 10 leaves 10 at left and right and 5
    // above and below.
    const QSizeF margin = expandedSize.value_or(QSizeF()) * 0.5;
    const QRect interior = bounds.adjusted(margin.width(), margin.height(), -margin.width(), -margin.height()).toRect();
    const QFontMetrics metrics(widget.font());
    const bool hasIcon = !option.icon.isNull();
    const int spacing = hasIcon && !option.text.isEmpty() ? 4 : 0;
    const int textWidth = metrics.horizontalAdvance(option.text);
    const int contentWidth = (hasIcon ? option.iconSize.width() : 0) + spacing + textWidth;
    // In an interior 100 wide, a 16 wide icon, the gap of 4 and a 40 wide title make 60, so the
    // icon starts 20 in and the title 40 in.
    int x = interior.left() + (interior.width() - contentWidth) / 2;
    if (hasIcon) {
        const QRect iconRect(QPoint(x, interior.top() + (interior.height() - option.iconSize.height()) / 2), option.iconSize);
        const auto color = currentImageColor();
        const QIcon::Mode mode = isEnabled ? QIcon::Normal : QIcon::Disabled;
        painter.drawPixmap(iconRect, color ? tintedPixmap(option.icon, option.iconSize, *color) : option.icon.pixmap(option.iconSize, mode));
        x += option.iconSize.width() + spacing;
    }
    if (!option.text.isEmpty()) {
        const auto color = currentTextColor();
        painter.setPen(color ? *color : option.palette.color(isEnabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.setFont(widget.font());
        painter.drawText(QRect(x, interior.top(), textWidth, interior.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, option.text);
    }
    painter.restore();
}

} // namespace corvane
