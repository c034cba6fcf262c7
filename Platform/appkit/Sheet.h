#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// A sheet: a dialog attached to a window and modal to that window only. It is
// opened with `QDialog::open()` and ends with `QDialog::done(code)`, where the
// code is 1 to use what the sheet shows and 0 to close it.
class Sheet {
public:
    // Attaches `sheet` to `window` (which becomes its parent), opens it, and
    // calls `completion` once with the code the sheet ends with. Window flags
    // and modality are set here, so the sheet must not be shown yet. The
    // window's items of the quit role take their shortcuts in the sheet too.
    static void begin(QDialog* sheet, QWidget* window, std::function<void(int)> completion = {});
    // Ends a sheet with a code; nothing when it is not shown.
    static void end(QDialog* sheet, int code);
    // The shown sheet of `window`, or nullptr.
    static QDialog* attachedSheet(const QWidget* window);
    static bool isSheet(const QWidget* widget);
};

} // namespace platform
