#pragma once

class QWidget;

namespace platform {

// The application's key and main windows. The key window is Qt's active
// window (its activation and deactivation events stand for becoming and
// resigning key and main); the main window is the same window, or the window
// a sheet is attached to while the sheet is active.
class Application {
public:
    static QWidget* keyWindow();
    static QWidget* mainWindow();
};

} // namespace platform
