#pragma once

#include <QtGui/QColor>

namespace quillory {

// The backgrounds of the about window's panes and product items, by the
// material each look asks for.
class AboutLook {
public:
    static constexpr int underWindowBackground = 21;
    static constexpr int sidebar = 7;
    static constexpr int contentBackground = 18;

    static QColor materialColour(int material);
};

} // namespace quillory
