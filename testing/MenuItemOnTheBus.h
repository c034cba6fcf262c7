#pragma once

#include <QtCore/QByteArray>

class QAccessibleInterface;
class QWidget;

namespace vellora_testing {

// The interface a screen reader reaches the item of the window's menu bar
// that sends `action` through, its menu open or not; nullptr without one.
QAccessibleInterface* menuItemOnTheBus(const QWidget& window, const QByteArray& action);

} // namespace vellora_testing
