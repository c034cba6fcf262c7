#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Quillory/feedback/FeedbackContent.h"
#include "Quillory/feedback/FeedbackUploader.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"
#include "Quillory/windows/DesktopSystemInfoWindowController.h"
#include "Quillory/windows/DesktopValidationBoxView.h"
#include "Quillory/windows/DesktopValidationTextField.h"
#include "Quillory/windows/DesktopValidationTextView.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <map>
#include <memory>

namespace quillory {

class DesktopFeedbackInterfaceController;

// The window in which the user writes to the maker: a kind of message, the
// sender's name and address (remembered for the next message), the message,
// and a choice to include system information, which the user can inspect
// before sending. Sending first checks in the background that the service's
// host can be reached; the window stays locked, but responsive, until the
// upload ends. A failure keeps everything the user typed.
class DesktopSendMessageWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    DesktopSendMessageWindowController();
    ~DesktopSendMessageWindowController() override;

    QComboBox* feedbackKindPopUp = nullptr;
    QLabel* iconImageView = nullptr;
    DesktopValidationTextField* nameTextField = nullptr;
    DesktopValidationTextField* emailTextField = nullptr;
    DesktopValidationTextView* messageTextView = nullptr;
    DesktopValidationBoxView* messageBoxView = nullptr;
    // Off until the user turns it on.
    QCheckBox* includeInformationButton = nullptr;
    // The include choice's title: a press turns the choice over.
    QPushButton* sendInformationButton = nullptr;
    QPushButton* showInformationButton = nullptr;
    QProgressBar* sendProgressIndicator = nullptr;
    QPushButton* sendFeedbackButton = nullptr;
    std::unique_ptr<DesktopSystemInfoWindowController> infoWindowController;
    QPointer<DesktopFeedbackInterfaceController> interfaceController;
    corvane::DynamicTouchBar dynamicTouchBar;
    bool isSending = false;

    int feedbackKindIndex() const { return kindIndex; }
    void setFeedbackKindIndex(int index);
    const std::map<QString, QString>& systemInformation() const { return facts; }
    const QString& consoleInformation() const { return console; }
    const QString& preferencesInformation() const { return preferences; }

    // Send is ready with an interface controller, all three inputs valid and
    // no message on its way.
    void updateSendButton();
    void restoreSender();
    void saveSender();
    FeedbackContent makeFeedbackContent() const;
    void showSystemInformation();
    // A sheet of the window begins or ends: Send is checked again on the next turn.
    void sheetWillBegin();
    void sheetDidEnd();
    // The first presentation also starts gathering the system information.
    void presentWindow(bool modal) override;

public Q_SLOTS:
    void showInformation();
    void sendFeedback();
    void closeWindow();

protected:
    bool windowShouldClose() override;

private:
    void setupWindow();
    void setupTouchBar();
    void setupValidation();
    // Tests every field and shows as faulty each one that holds Send back,
    // so that the window shows what to fix before anything is typed.
    void markFaultyFields();
    void gatherSystemInformation();
    void setGatheredInformation(std::map<QString, QString> system, QString consoleText, QString preferencesText);
    void lockInterface();
    void unlockInterface();
    void checkHostAndSend(std::unique_ptr<FeedbackUploader> uploader);
    void hostChecked(bool reachable);
    void cancelSending();
    void send();
    void finishSending(const std::optional<FeedbackUploader::UploadError>& error);
    void showSendingError(const QString& description);

    bool gatheringStarted = false;
    int kindIndex = 0;
    std::map<QString, QString> facts;
    QString console;
    QString preferences;
    std::unique_ptr<FeedbackUploader> uploader;
};

} // namespace quillory
