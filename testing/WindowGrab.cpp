#include "testing/WindowGrab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace vellora_testing {

namespace {

QString windowName(const QWidget& window)
{
    if (!window.objectName().isEmpty())
        return window.objectName();
    const QString className = QString::fromLatin1(window.metaObject()->className());
    return className.section(QStringLiteral("::"), -1);
}

QString fileSafe(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

QString saveWindowGrab(QWidget* window, const QString& state)
{
    if (!window)
        return {};
    if (!window->isVisible())
        window->show();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    const QDir folder(QStringLiteral(VELLORA_SCREENS_DIR));
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    const QString path = folder.filePath(fileSafe(windowName(*window) + QLatin1Char('-') + state) + QStringLiteral(".png"));
    return window->grab().save(path, "PNG") ? path : QString();
}

} // namespace vellora_testing
