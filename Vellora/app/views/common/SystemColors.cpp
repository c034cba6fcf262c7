#include "Vellora/app/views/common/SystemColors.h"

namespace vellora {

namespace {

constexpr double separatorOpacity = 0.18;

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

QColor SystemColors::controlAccent(const QPalette& palette, bool windowIsActive)
{
    return palette.color(windowIsActive ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
}

} // namespace vellora
