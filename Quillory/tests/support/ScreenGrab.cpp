#include "Quillory/tests/support/ScreenGrab.h"

#include <QtCore/QDir>
#include <QtWidgets/QWidget>

namespace quillory_testing {

namespace {

// The build folder: the nearest folder up from the test's own that holds the
// build's cache.
QDir buildFolder()
{
    QDir folder = QDir::current();
    while (!folder.exists(QStringLiteral("CMakeCache.txt")) && folder.cdUp()) {
    }
    return folder.exists(QStringLiteral("CMakeCache.txt")) ? folder : QDir::current();
}

} // namespace

void saveGrab(QWidget& window, const QString& name)
{
    QDir folder = buildFolder();
    folder.mkpath(QStringLiteral("screens"));
    window.grab().save(folder.filePath(QStringLiteral("screens/") + name + QStringLiteral(".png")));
}

} // namespace quillory_testing
