#pragma once

#include <gtest/gtest.h>

class QAbstractButton;
class QMenu;

namespace vellora_testing {

// Runs the button's accessible ShowMenu as a screen reader does. Holds when
// the call returned before the main loop ran (the reader waits for its
// answer), and the menu then showed and is the button's last child in the
// accessibility tree. The menu stays open.
testing::AssertionResult showsMenuByAccessibleAction(QAbstractButton& button, QMenu& menu);

} // namespace vellora_testing
