#pragma once

#include "Platform/appkit/Alert.h"

#include <functional>

class QWidget;

namespace corvane {

// Shows `alert` through the shared alert presenter: as a sheet of `window`
// (returning at once) that calls `completion` with the response when it ends;
// without a window it runs the alert modally, then calls `completion`. No
// completion calls nothing.
void safeBeginSheetModal(const platform::Alert& alert, QWidget* window, const std::function<void(int response)>& completion = {});

} // namespace corvane
