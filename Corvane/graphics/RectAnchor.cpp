/*
 * Case tables that send a rectangle handle to its opposite or mirror image. The flips change the
 * anchor in place while opposed returns a new one, equal to doing both flips; any of the three
 * applied twice leads back to the start.
 */
#include "Corvane/graphics/RectAnchor.h"

namespace corvane {

std::optional<RectAnchor> RectAnchor::fromRawValue(int rawValue)
{
    // The range test relies on topLeft and bottomCenter being the lowest and highest raw values
    // with no gaps between, so a case added at the end must move the bound.
    if (rawValue < topLeft || rawValue > bottomCenter)
        return std::nullopt;
    return static_cast<Case>(rawValue);
}

RectAnchor RectAnchor::opposed() const
{
    switch (value_) {
    case topLeft: return bottomRight;
    case topRight: return bottomLeft;
    case bottomRight: return topLeft;
    case bottomLeft: return topRight;
    case middleLeft: return middleRight;
    case topCenter: return bottomCenter;
    case middleRight: return middleLeft;
    case bottomCenter: return topCenter;
    }
    // Reached only by a value outside the eight cases.
    return value_;
}

void RectAnchor::flipVertical()
{
    switch (value_) {
    case topLeft: value_ = bottomLeft; break;
    case topRight: value_ = bottomRight; break;
    case bottomRight: value_ = topRight; break;
    case bottomLeft: value_ = topLeft; break;
    case topCenter: value_ = bottomCenter; break;
    case bottomCenter: value_ = topCenter; break;
    case middleLeft:
    case middleRight: break;
    }
}

void RectAnchor::flipHorizontal()
{
    switch (value_) {
    case topLeft: value_ = topRight; break;
    case topRight: value_ = topLeft; break;
    case bottomRight: value_ = bottomLeft; break;
    case bottomLeft: value_ = bottomRight; break;
    case middleLeft: value_ = middleRight; break;
    case middleRight: value_ = middleLeft; break;
    case topCenter:
    case bottomCenter: break;
    }
}

} // namespace corvane
