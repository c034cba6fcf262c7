/*
 * Chooses a social button's colours from its state and computes its capsule. Both colour methods
 * go through stateColour and differ only in the set they read and in their fallback.
 */
#include "Quillory/windows/SocialNetworkButtonCell.h"

#include "Quillory/windows/DesktopSocialNetworkButton.h"

#include <algorithm>

namespace quillory {
namespace {

// The colour of the button's state, when its owner set one.
std::optional<QColor> stateColour(const DesktopSocialNetworkButton& button, bool background)
{
    // Inactivity is tested first, so a button held down in an inactive window still gets the
    // disabled colours.
    if (!button.isActive())
        return background ? button.disabledButtonColor : button.disabledButtonTintColor;
    if (button.isDown())
        return background ? button.pressedButtonColor : button.pressedButtonTintColor;
    return background ? button.enabledButtonColor : button.enabledButtonTintColor;
}

} // namespace

QColor SocialNetworkButtonCell::buttonColor(const QWidget* controlView)
{
    // The cast gives null for a null pointer or another kind of widget, which then takes the
    // fallback colour.
    const auto* button = qobject_cast<const DesktopSocialNetworkButton*>(controlView);
    const std::optional<QColor> colour = button ? stateColour(*button, true) : std::nullopt;
    return colour.value_or(QColor(Qt::black));
}

QColor SocialNetworkButtonCell::buttonTintColor(const QWidget* controlView)
{
    const auto* button = qobject_cast<const DesktopSocialNetworkButton*>(controlView);
    const std::optional<QColor> colour = button ? stateColour(*button, false) : std::nullopt;
    return colour.value_or(QColor(Qt::white));
}

QRectF SocialNetworkButtonCell::bezelRect(const QRectF& frame)
{
    return frame.adjusted(2, 2, -2, -2);
}

qreal SocialNetworkButtonCell::bezelRadius(const QRectF& bezel)
{
    // A frame of 100 by 30 has a bezel of 96 by 26 and a radius of 13.
    return std::min(bezel.width(), bezel.height()) / 2;
}

} // namespace quillory
