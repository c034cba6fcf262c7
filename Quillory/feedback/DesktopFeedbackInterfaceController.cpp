/*
 * Shows the send-message and newsletter windows and decides whether the application may quit while
 * they are in use. A show call raises a window that is already up; otherwise it creates one if
 * none is held, installs the dismissal handler and presents it. Dismissal empties the owning
 * pointer, which makes the next show call start with a new window. The quit check reads the state
 * of the same two pointers, so a dismissed window no longer counts.
 */
#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"

#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/ReleaseController.h"

#include <QtCore/QPointer>

namespace quillory {
namespace {

// Raising only changes the stacking order; activating is what asks for the keyboard focus.
void bringToFront(QWidget* window)
{
    window->raise();
    window->activateWindow();
}

// The first button keeps the application running.
bool userChoosesToQuit(const char* messageKey, const char* informativeKey, const char* cancelKey, const char* quitKey)
{
    platform::Alert alert;
    alert.messageText = LocalizerDumbClass::localized(messageKey);
    alert.informativeText = LocalizerDumbClass::localized(informativeKey);
    alert.buttonTitles = {LocalizerDumbClass::localized(cancelKey), LocalizerDumbClass::localized(quitKey)};
    // Any response but the first button counts as quitting, so the cancel title has to stay first
    // in buttonTitles.
    return platform::AlertPresenter::shared().runModal(alert) != platform::ModalResponse::alertFirstButton;
}

} // namespace

// The reporter is kept by reference and must outlive this object.
DesktopFeedbackInterfaceController::DesktopFeedbackInterfaceController(FeedbackReporter& feedbackReporter_)
    : uploaderMaker([](const ReleaseConfiguration& configuration) { return FeedbackUploader::make(configuration); })
    , hostReachability(HostReachability::nameLookup())
    , reporter(feedbackReporter_)
{
}

DesktopFeedbackInterfaceController::~DesktopFeedbackInterfaceController() = default;

std::unique_ptr<FeedbackUploader> DesktopFeedbackInterfaceController::makeUploader() const
{
    const std::optional<ReleaseConfiguration>& configuration = reporter.releaseController().configuration();
    // Calling an empty std::function would throw, so a cleared maker is treated like a missing
    // configuration.
    if (!configuration || !uploaderMaker)
        return nullptr;
    return uploaderMaker(*configuration);
}

template <typename Window>
void DesktopFeedbackInterfaceController::forgetOnDismiss(std::unique_ptr<Window>& window)
{
    // The handler captures a reference to the member pointer itself, which is only valid while
    // this controller lives; that is why keeper is tested before window. Releasing empties the
    // member at once, while the old window controller lives on until the event loop deletes it.
    window->onDismiss = [keeper = QPointer<DesktopFeedbackInterfaceController>(this), &window] {
        if (!keeper || !window)
            return;
        // The dismissal runs inside the window controller: let it finish first.
        window.release()->deleteLater();
    };
    window->interfaceController = this;
}

bool DesktopFeedbackInterfaceController::showFeedbackControl(FeedbackContent::Kind kind)
{
    // A window can be held without being up; it is then reused and presented again below.
    if (sendMessageWindow && sendMessageWindow->isPopUp) {
        bringToFront(sendMessageWindow->window());
        return true;
    }
    if (!sendMessageWindow)
        sendMessageWindow = std::make_unique<DesktopSendMessageWindowController>();
    // Installed before presenting, so that a dismissal finds the handler in place.
    forgetOnDismiss(sendMessageWindow);
    sendMessageWindow->updateSendButton();
    // An unsent message brought back keeps the kind it was written as.
    if (!sendMessageWindow->hasMessage())
        sendMessageWindow->setFeedbackKindIndex(FeedbackContent::rawValue(kind));
    sendMessageWindow->presentWindow(false);
    return true;
}

bool DesktopFeedbackInterfaceController::showNewsletterControl()
{
    // Takes the same path as showFeedbackControl, without a kind to preset.
    if (joinNewsletterWindow && joinNewsletterWindow->isPopUp) {
        bringToFront(joinNewsletterWindow->window());
        return true;
    }
    if (!joinNewsletterWindow)
        joinNewsletterWindow = std::make_unique<DesktopJoinNewsletterWindowController>();
    forgetOnDismiss(joinNewsletterWindow);
    joinNewsletterWindow->dynamicTouchBar.reloadDisplayedItems();
    joinNewsletterWindow->presentWindow(false);
    return true;
}

bool DesktopFeedbackInterfaceController::askCanQuitApplication()
{
    // Sending is looked at separately from being up, so a window still sending counts even when it
    // is not up.
    const bool sending = (sendMessageWindow && sendMessageWindow->isSending) || (joinNewsletterWindow && joinNewsletterWindow->isSending);
    if (sending
        && !userChoosesToQuit("QuitAppWhileSendingMessageText", "QuitAppWhileSendingInformativeText", "QuitAppWhileSendingCancelButtonTitle",
            "QuitAppWhileSendingQuitButtonTitle"))
        return false;
    // Read after the first alert has been answered, so a window dismissed in the meantime is left
    // out. One that is both sending and up leads to two questions, and the user must choose to
    // quit in both.
    const bool up = (sendMessageWindow && sendMessageWindow->isPopUp) || (joinNewsletterWindow && joinNewsletterWindow->isPopUp);
    if (up
        && !userChoosesToQuit("QuitAppWhileReportingMessageText", "QuitAppWhileReportingInformativeText", "QuitAppWhileReportingCancelButtonTitle",
            "QuitAppWhileReportingQuitButtonTitle"))
        return false;
    return true;
}

} // namespace quillory
