#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace vellora_testing {

// Makes `window` the active one and presses `key` as a user does: the control
// with the keyboard focus gets it first. False when the window cannot be activated.
inline bool pressKey(QWidget* window, Qt::Key key)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window, key);
    return true;
}

} // namespace vellora_testing
