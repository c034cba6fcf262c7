#pragma once

#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

namespace quillory_testing {

// Waits for a send-message window's gathering of the system's facts and lets
// its answer reach the window.
inline void finishGathering()
{
    platform::workPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace quillory_testing
