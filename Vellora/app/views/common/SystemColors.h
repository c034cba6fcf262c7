#pragma once

#include <QtGui/QColor>
#include <QtGui/QPalette>

namespace vellora {

// The platform's role colours that custom views draw with, taken from the
// widget's palette so that they follow the application's look.
class SystemColors {
public:
    // Thin lines between things: the window text, faint.
    static QColor separator(const QPalette& palette);
    // Primary text and marks.
    static QColor label(const QPalette& palette);
    // Text and marks of less weight: the label colour, dimmed.
    static QColor secondaryLabel(const QPalette& palette);
    // The accent of controls, as the window's state shows it (active or not).
    static QColor controlAccent(const QPalette& palette, bool windowIsActive);
};

} // namespace vellora
