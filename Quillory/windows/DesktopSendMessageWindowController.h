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
// upload ends. A failure keeps everything the user typed, and a message the
// window closes on unsent, with its kind and include choice, comes back in
// the next window, after a relaunch too, until it is sent or emptied.
class DesktopSendMessageWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    // Well within what the service takes, and short enough to lay out at
    // once even as a single line.
    static constexpr int maximumMessageLength = 10000;

    DesktopSendMessageWindowController();
    ~DesktopSendMessageWindowController() override;

    QComboBox* feedbackKindPopUp = nullptr;
    QLabel* iconImageView = nullptr;
    DesktopValidationTextField* nameTextField = nullptr;
    DesktopValidationTextField* emailTextField = nullptr;
    DesktopValidationTextView* messageTextView = nullptr;
    DesktopValidationBoxView* messageBoxView = nullptr;
    // Shown while the message is as long as it can be, and after a change
    // that lost what did not fit, even a character that would not fit whole.
    QLabel* messageLimitTextField = nullptr;
    // Off until the user turns it on, or an unsent message kept it on.
    QCheckBox* includeInformationButton = nullptr;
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
    // The message holds text: typed, or an unsent one brought back.
    bool hasMessage() const;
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
    void restoreUnsentMessage();
    // Keeps what the window holds as the unsent message; an empty message keeps nothing.
    void storeUnsentMessage();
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
