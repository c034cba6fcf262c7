#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Quillory/feedback/FeedbackUploader.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"
#include "Quillory/windows/DesktopValidationTextField.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <memory>

namespace quillory {

class DesktopFeedbackInterfaceController;

// The small window in which the user subscribes to the maker's newsletter
// with an e-mail address. A successful sign-up shows a thank-you text in
// place of the field and records that the user has registered, which ends
// the newsletter invitations. The address typed is kept until it is
// subscribed: a window closed before, or a quit, brings it back in the next.
class DesktopJoinNewsletterWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    DesktopJoinNewsletterWindowController();
    ~DesktopJoinNewsletterWindowController() override;

    DesktopValidationTextField* emailTextField = nullptr;
    QPushButton* sendNewsletterButton = nullptr;
    QProgressBar* uploadProgressIndicator = nullptr;
    QLabel* succeedUploadTextField = nullptr;
    // The address field's validation message, under the field; shown in the
    // window so that the keyboard stays where the user types.
    QLabel* validationMessageTextField = nullptr;
    QPointer<DesktopFeedbackInterfaceController> interfaceController;
    corvane::DynamicTouchBar dynamicTouchBar;
    bool isSending = false;

    // The entry state, with the address kept from an earlier window, if any.
    void resetInterface();

public Q_SLOTS:
    void sendFeedback();
    void closeWindow();

protected:
    bool windowShouldClose() override;
    void windowWillClose() override;

private:
    void setupWindow();
    void setupTouchBar();
    void setupValidation();
    void lockInterface();
    void unlockInterface(bool succeeded);
    void showValidationMessage(bool shown);
    // Keeps the field's address for the next window.
    void keepAddress();
    void subscribe(std::unique_ptr<FeedbackUploader> madeUploader);
    void hostChecked(bool reachable);
    void finishSubscribing(const std::optional<FeedbackUploader::UploadError>& error);
    void showSendingError(const QString& description);

    std::unique_ptr<FeedbackUploader> uploader;
};

} // namespace quillory
