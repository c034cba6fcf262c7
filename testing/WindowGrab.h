#pragma once

#include <QtCore/QString>

class QWidget;

namespace vellora_testing {

// Shows `window` when it is not shown yet, lets pending layout and paint
// events run, and saves a PNG grab of it as
// "<build folder>/screens/<window name>-<state>.png". The window name is its
// object name, else its class name without namespace. Gives the file's path,
// or an empty string when the grab could not be written.
QString saveWindowGrab(QWidget* window, const QString& state);

} // namespace vellora_testing
