#pragma once

#include "Platform/appkit/AlertPresenter.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

#include <vector>

namespace platform {

// Shows an alert in a QMessageBox: a window-modal sheet of the window, or an
// application-modal run. Escape answers as the button titled "Cancel" (or the
// only button); an alert ended without a button answers ModalResponse::abort.
// Its texts are shown as plain text, never as markup, and a text of more than
// 2,000 characters by its start and end around an ellipsis.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    void beginSheet(const Alert& alert, QWidget* window, std::function<void(int)> completion) override;
    int runModal(const Alert& alert) override;
    void endModal(int response) override;

    // The message box for an alert, not shown yet.
    static QMessageBox* makeMessageBox(const Alert& alert, QWidget* parent);
    // The response of a message box made by makeMessageBox, once it has ended.
    static int response(const QMessageBox& box);

private:
    // The boxes running application-modally, the innermost last.
    std::vector<QPointer<QMessageBox>> modalBoxes;
};

} // namespace platform
