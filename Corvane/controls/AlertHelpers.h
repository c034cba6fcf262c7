#pragma once

#include <QtWidgets/QMessageBox>

#include <functional>

namespace corvane {

// Shows `alert` as a sheet on `window` (window-modal, returning at once) and
// calls `completion` with the result when it ends; without a window it runs
// the alert modally, then calls `completion`. No completion calls nothing.
void safeBeginSheetModal(QMessageBox& alert, QWidget* window, const std::function<void(int result)>& completion = {});

} // namespace corvane
