#pragma once

class QPalette;

namespace platform {

// The application's one look: Qt's Fusion style with a dark palette.
class DarkLook {
public:
    // Sets the style and palette on the running QApplication; call once at start.
    static void apply();
    static QPalette palette();
};

} // namespace platform
