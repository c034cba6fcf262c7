/*
 * Derives role colours from the palette passed in and keeps no state. Text and line colours come
 * from the active group whatever the window's state; only controlAccent() switches groups.
 */
#include "Vellora/app/views/common/SystemColors.h"

namespace vellora {

namespace {

constexpr double separatorOpacity = 0.18;
constexpr double secondaryLabelOpacity = 0.55;

} // namespace

QColor SystemColors::separator(const QPalette& palette)
{
    QColor color = palette.color(QPalette::Active, QPalette::WindowText);
    color.setAlphaF(static_cast<float>(separatorOpacity));
    return color;
}

QColor SystemColors::label(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QColor SystemColors::secondaryLabel(const QPalette& palette)
{
    QColor color = label(palette);
    // Sets the alpha outright rather than scaling the one the palette colour had.
    color.setAlphaF(static_cast<float>(secondaryLabelOpacity));
    return color;
}

QColor SystemColors::controlAccent(const QPalette& palette, bool windowIsActive)
{
    return palette.color(windowIsActive ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
}

} // namespace vellora
