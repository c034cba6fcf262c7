#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace vellora_testing {

// Makes `window` the active one and presses `key` as a user does: after the
// work already queued on the main loop, and to the control with the keyboard
// focus first. False when the window cannot be activated.
inline bool pressKey(QWidget* window, Qt::Key key)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window, key);
    return true;
}

} // namespace vellora_testing
