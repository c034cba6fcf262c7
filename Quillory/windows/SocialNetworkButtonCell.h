#pragma once

#include <QtCore/QRectF>
#include <QtGui/QColor>

class QWidget;

namespace quillory {

// How a social button draws: its background and tint for the button's state,
// and the capsule its background fills. Colours of a widget that is not a
// DesktopSocialNetworkButton, or that its owner left unset, are black and white.
class SocialNetworkButtonCell {
public:
    static QColor buttonColor(const QWidget* controlView);
    static QColor buttonTintColor(const QWidget* controlView);
    // The frame inset by 2 on each side.
    static QRectF bezelRect(const QRectF& frame);
    // Half the smaller side: a circle or a capsule.
    static qreal bezelRadius(const QRectF& bezel);
};

} // namespace quillory
