#pragma once

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

// Saves what a shown window looks like as <build folder>/screens/<name>.png.
inline bool saveScreenGrab(QWidget& window, const QString& name)
{
    QDir screens(QStringLiteral(QT_TESTCASE_BUILDDIR "/../screens"));
    if (!screens.mkpath(QStringLiteral(".")))
        return false;
    return window.grab().save(screens.filePath(name + QStringLiteral(".png")));
}
