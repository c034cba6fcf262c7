/*
 * Asks the bundle for its desktop icon first and falls back to the one set on QApplication.
 */
#include "Quillory/windows/ApplicationIcon.h"

#include "Corvane/foundation/files/BundleInformation.h"

#include <QtWidgets/QApplication>

namespace quillory {

QIcon applicationIcon()
{
    if (const std::optional<QIcon> desktopIcon = corvane::BundleInformation::main().applicationIcon())
        return *desktopIcon;
    return QApplication::windowIcon();
}

} // namespace quillory
