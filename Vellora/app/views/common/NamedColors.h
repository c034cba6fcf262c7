#pragma once

#include <QtCore/QStringView>
#include <QtGui/QColor>

namespace vellora {

// The application's named colours: one table of names and values, looked up
// by name by the views that draw with them, and one accessor per colour for
// any other code. Asking for a name the table lacks is a programming error
// and stops the program.
class NamedColors {
public:
    static QColor named(QStringView name);

    // Start and end of the frames-per-second dial's gradient.
    static QColor deruvDefaultButtonColor();
    static QColor deruvPressedButtonColor();
    static QColor deruvTextDefaultColor();
    // The luminance chart's first and second curves.
    static QColor chartPrimaryCurveColor();
    static QColor chartSecondaryCurveColor();
};

} // namespace vellora
