/*
 * Derives both windows from Qt's active window on each call and stores nothing, so both are null
 * while no window is active.
 */
#include "Platform/appkit/Application.h"

#include "Platform/appkit/Sheet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace platform {

QWidget* Application::keyWindow()
{
    return QApplication::activeWindow();
}

QWidget* Application::mainWindow()
{
    QWidget* key = keyWindow();
    if (key && Sheet::isSheet(key) && key->parentWidget())
        return key->parentWidget()->window();
    return key;
}

} // namespace platform
