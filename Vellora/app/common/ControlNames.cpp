/*
 * Sets a widget's object name and accessible name together; the control must not be null.
 */
#include "Vellora/app/common/ControlNames.h"

#include <QtWidgets/QWidget>

namespace vellora {

void nameControl(QWidget* control, const QString& objectName, const QString& accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
}

} // namespace vellora
