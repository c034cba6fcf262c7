#pragma once

#include <QtCore/QString>

class QWidget;

namespace quillory_testing {

// Saves a picture of `window` as "screens/<name>.png" under the build folder.
void saveGrab(QWidget& window, const QString& name);

} // namespace quillory_testing
