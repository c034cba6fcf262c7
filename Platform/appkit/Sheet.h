#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// A sheet: a dialog attached to a window and modal to that window only. It is
// opened with `QDialog::open()` and ends with `QDialog::done(code)`, where the
// code is 1 to use what the sheet shows and 0 to close it. A window shows one
// sheet at a time: a sheet begun while another shows waits, and the sheets
// waiting show one after the other, in the order they were begun.
class Sheet {
public:
    // Attaches `sheet` to `window` (which becomes its parent), opens it (once
    // the sheets before it have ended), and calls `completion` once with the
    // code the sheet ends with. Window flags and modality are set here, so the
    // sheet must not be shown yet. The window's items of the quit role, and
    // its Undo and Redo items (routed actions "undo" and "redo"), take their
    // shortcuts in the sheet too.
    static void begin(QDialog* sheet, QWidget* window, std::function<void(int)> completion = {});
    // Ends a sheet with a code: a shown one, or one still waiting, which then
    // never shows; nothing for any other dialog.
    static void end(QDialog* sheet, int code);
    // Ends the window's sheets with a code: the waiting ones first, then the shown one.
    static void endAll(QWidget* window, int code);
    // The shown sheet of `window`, or nullptr.
    static QDialog* attachedSheet(const QWidget* window);
    // Whether the widget was begun as a sheet and has not ended yet.
    static bool isSheet(const QWidget* widget);
};

} // namespace platform
