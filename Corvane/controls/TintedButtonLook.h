#pragma once

#include <QtGui/QColor>
#include <QtGui/QGradient>

#include <optional>

namespace corvane {

// The colours of a tinted button per state. Each tint value is also the
// fallback of the hover, pressed and disabled values of its family; nothing
// set draws the button's usual look. A gradient is a list of colour stops.
struct TintedButtonLook {
    std::optional<QColor> imageTintColor;
    std::optional<QColor> imageHoverColor;
    std::optional<QColor> imagePressedColor;
    std::optional<QColor> imageDisabledColor;
    std::optional<QColor> textTintColor;
    std::optional<QColor> textHoverColor;
    std::optional<QColor> textPressedColor;
    std::optional<QColor> textDisabledColor;
    std::optional<QGradientStops> backgroundTintGradient;
    std::optional<QGradientStops> backgroundHoverGradient;
    std::optional<QGradientStops> backgroundPressedGradient;
    std::optional<QGradientStops> backgroundDisabledGradient;
    // Degrees, counter-clockwise from left-to-right (90 runs bottom to top); none is 0.
    std::optional<double> backgroundGradientAngle;
    // Wanted corner radius, at most half the shorter side; none gives square corners.
    std::optional<double> backgroundRadius;

    bool operator==(const TintedButtonLook&) const = default;
};

} // namespace corvane
