#pragma once

class QWidget;

namespace platform {

// An application-modal run of a window: the window is shown modal to the whole
// application and a local event loop runs until `stop` is called. Runs nest;
// `stop` ends the innermost one. A window that goes away (closed, hidden or
// destroyed) before its run is stopped ends the run with ModalResponse::abort,
// so the caller never waits on a window nobody can see.
class ModalRun {
public:
    static int run(QWidget* window);
    static void stop(int code);
    static bool isRunning();
    // The window of the innermost run, or nullptr.
    static QWidget* window();
};

} // namespace platform
