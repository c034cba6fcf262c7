#pragma once

#include <QtGui/QColor>

class QWidget;

namespace quillory {

// The backgrounds of the about window's panes and product items, by the
// material each look asks for, and which look a widget is in.
class AboutLook {
public:
    static constexpr int underWindowBackground = 21;
    static constexpr int sidebar = 7;
    static constexpr int contentBackground = 18;

    static QColor materialColour(int material);
    // A widget is in the dark look when its window background is dark.
    static bool isDark(const QWidget& widget);
};

} // namespace quillory
