#pragma once

#include <QtCore/QString>

class QWidget;

namespace vellora {

// Gives a control its object name ("<section>.<role>", which tests find it by)
// and its accessible name (its title, else its tool tip, which screen readers
// and the accessibility bus find it by) in one place, so the two never part.
void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName);

} // namespace vellora
