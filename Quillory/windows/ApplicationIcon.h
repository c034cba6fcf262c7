#pragma once

#include <QtGui/QIcon>

namespace quillory {

// The running application's icon: the desktop's icon for its bundle, else the
// icon it gave its windows; a null icon when it has neither.
QIcon applicationIcon();

} // namespace quillory
