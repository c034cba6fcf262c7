/*
 * Subscribes an e-mail address and shows one of three states: entry, sending or success.
 * sendFeedback() checks the address, subscribe() locks the window and asks whether the host can be
 * reached, hostChecked() uploads, and finishSubscribing() unlocks and shows the outcome. isSending
 * holds from the lock to the end of that chain and keeps the window from closing or sending twice.
 * What is typed is kept in the user defaults until a subscription succeeds, so a closed window can
 * be taken up again.
 */
#include "Quillory/windows/DesktopJoinNewsletterWindowController.h"

#include "Corvane/foundation/text/StringMatching.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"
#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/windows/KitAlerts.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace quillory {
DesktopJoinNewsletterWindowController::DesktopJoinNewsletterWindowController() : DesktopPopUpWindowController(new QWidget)
{
    setupWindow();
    dynamicTouchBar.reloadDisplayedItems();
    // The kept address is tested as it is put back.
    setupValidation();
    resetInterface();
}

DesktopJoinNewsletterWindowController::~DesktopJoinNewsletterWindowController() = default;

void DesktopJoinNewsletterWindowController::setupWindow()
{
    setupTouchBar();
    QWidget* content = window();
    content->setObjectName(QStringLiteral("DesktopJoinNewsletterWindow"));
    content->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content->setWindowTitle(LocalizerDumbClass::localized("JoinNewsletterWindowTitle"));
    content->setMinimumWidth(440);

    auto* heading = new QLabel(LocalizerDumbClass::localized("JoinNewsletterWindowHeading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    emailTextField = new DesktopValidationTextField;
    emailTextField->setPlaceholderText(LocalizerDumbClass::localized("JoinNewsletterWindowEmailPlaceholder"));
    emailTextField->setAccessibleName(LocalizerDumbClass::localized("JoinNewsletterWindowEmailName"));
    emailTextField->setMinimumWidth(260);
    // Connected to each change of the text and not to the send button, so a half-typed address
    // survives closing the window.
    connect(emailTextField, &QLineEdit::textChanged, this, &DesktopJoinNewsletterWindowController::keepAddress);
    sendNewsletterButton = new QPushButton(LocalizerDumbClass::localized("JoinNewsletterWindowSubscribeButton"));
    sendNewsletterButton->setDefault(true);
    connect(sendNewsletterButton, &QPushButton::clicked, this, &DesktopJoinNewsletterWindowController::sendFeedback);
    uploadProgressIndicator = new QProgressBar;
    // An empty range turns the bar into a busy indicator, as the upload reports no progress here.
    uploadProgressIndicator->setRange(0, 0);
    uploadProgressIndicator->setTextVisible(false);
    uploadProgressIndicator->setAccessibleName(LocalizerDumbClass::localized("JoinNewsletterWindowSubscribingName"));
    validationMessageTextField = new QLabel;
    validationMessageTextField->setWordWrap(true);
    succeedUploadTextField = new QLabel(LocalizerDumbClass::localized("JoinNewsletterWindowSucceedText"));
    succeedUploadTextField->setWordWrap(true);
    succeedUploadTextField->setAlignment(Qt::AlignCenter);

    auto* entry = new QHBoxLayout;
    entry->addWidget(emailTextField, 1);
    entry->addWidget(sendNewsletterButton);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addLayout(entry);
    layout->addWidget(validationMessageTextField);
    layout->addWidget(uploadProgressIndicator);
    layout->addWidget(succeedUploadTextField);
    validationMessageTextField->hide();
    uploadProgressIndicator->hide();
    succeedUploadTextField->hide();
}

// Runs before setupWindow() has made the widgets, so the conditions test the pointers as well as
// the guard. Exactly one of the two item sets applies once the success label exists.
void DesktopJoinNewsletterWindowController::setupTouchBar()
{
    const QPointer<DesktopJoinNewsletterWindowController> guard(this);
    // isHidden() tells the label's own state. isVisible() would also be false while the window
    // itself is not shown, and so could not tell the two states apart.
    dynamicTouchBar.addItemSet([guard] { return guard && guard->succeedUploadTextField && guard->succeedUploadTextField->isHidden(); });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton(
        [](corvane::DynamicTouchBarItemButtonSettings& settings) {
            settings.title = LocalizerDumbClass::localized("JoinNewsletterWindowSubscribeTouchButton");
            settings.action = QByteArrayLiteral("sendFeedback");
            settings.minimumWidth = 160;
        },
        [guard](corvane::DynamicTouchBarItem&, QToolButton& button) {
            // Copies the state of the button in the window, so that button has to be changed
            // before the touch bar is reloaded.
            button.setEnabled(guard && guard->sendNewsletterButton && guard->sendNewsletterButton->isEnabled());
        });
    dynamicTouchBar.addItemSet([guard] { return guard && guard->succeedUploadTextField && !guard->succeedUploadTextField->isHidden(); });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton([](corvane::DynamicTouchBarItemButtonSettings& settings) {
        settings.title = LocalizerDumbClass::localized("JoinNewsletterWindowCloseTouchButton");
        settings.action = QByteArrayLiteral("closeWindow");
        settings.minimumWidth = 160;
    });
}

void DesktopJoinNewsletterWindowController::setupValidation()
{
    emailTextField->validationMessage = LocalizerDumbClass::localized("InvalidEmailMessage");
    emailTextField->textValidationBlock = corvane::isValidEmail;
    // Only takes the message away once the text becomes valid. Text turning invalid shows nothing
    // by itself; the message waits for an attempt to send.
    emailTextField->isValidTextDidChangeBlock = [guard = QPointer<DesktopJoinNewsletterWindowController>(this)] {
        if (guard && guard->emailTextField->isValidText)
            guard->showValidationMessage(false);
    };
}

// A field without a message counts as an empty one, which hides the label and clears the field's
// description.
void DesktopJoinNewsletterWindowController::showValidationMessage(bool shown)
{
    const QString message = shown ? emailTextField->validationMessage.value_or(QString()) : QString();
    validationMessageTextField->setText(message);
    validationMessageTextField->setVisible(!message.isEmpty());
    // Read with the field, so that a screen reader in the field hears what to mend.
    emailTextField->setAccessibleDescription(message);
}

// Brings back the entry state with the kept address, or an empty field when none is kept. The
// message and isValidField are set after the test, so that an unfinished address is not complained
// about before the user tries to send it.
void DesktopJoinNewsletterWindowController::resetInterface()
{
    emailTextField->replaceText(platform::UserDefaults::standard().stringForKey(QYUnsubscribedEmailKey).value_or(QString()));
    emailTextField->validateText();
    showValidationMessage(false);
    emailTextField->isValidField = true;
    unlockInterface(false);
}

// Emptying the field removes the key, so no empty address is left in the defaults.
void DesktopJoinNewsletterWindowController::keepAddress()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const QString address = emailTextField->text();
    if (address.isEmpty())
        defaults.removeObjectForKey(QYUnsubscribedEmailKey);
    else
        defaults.setObject(QYUnsubscribedEmailKey, address);
}

// Disables the field and the button besides hiding them, because the touch bar reads the button's
// enabled state. The touch bar is reloaded last to pick up the new state.
void DesktopJoinNewsletterWindowController::lockInterface()
{
    showValidationMessage(false);
    uploadProgressIndicator->show();
    emailTextField->setEnabled(false);
    emailTextField->hide();
    sendNewsletterButton->setEnabled(false);
    sendNewsletterButton->hide();
    succeedUploadTextField->hide();
    dynamicTouchBar.reloadDisplayedItems();
}

// On success the field and button become enabled again but stay hidden, and the success text takes
// their place; this also switches the touch bar to its close button. On failure or reset the entry
// row returns.
void DesktopJoinNewsletterWindowController::unlockInterface(bool succeeded)
{
    uploadProgressIndicator->hide();
    emailTextField->setEnabled(true);
    emailTextField->setHidden(succeeded);
    sendNewsletterButton->setEnabled(true);
    sendNewsletterButton->setHidden(succeeded);
    succeedUploadTextField->setVisible(succeeded);
    dynamicTouchBar.reloadDisplayedItems();
}

void DesktopJoinNewsletterWindowController::sendFeedback()
{
    if (!emailTextField->isValidText) {
        showValidationMessage(true);
        return;
    }
    // A second trigger, from the button or the touch bar, must not replace the uploader of a
    // subscription still under way.
    if (!interfaceController || isSending)
        return;
    std::unique_ptr<FeedbackUploader> madeUploader = interfaceController->makeUploader();
    if (!madeUploader)
        return;
    subscribe(std::move(madeUploader));
}

// The flag, the lock and the uploader are in place before the check starts, since hostChecked()
// relies on them however soon the answer comes.
void DesktopJoinNewsletterWindowController::subscribe(std::unique_ptr<FeedbackUploader> madeUploader)
{
    isSending = true;
    lockInterface();
    uploader = std::move(madeUploader);
    interfaceController->hostReachability->check(uploader->serverURL().host(),
        [guard = QPointer<DesktopJoinNewsletterWindowController>(this)](bool reachable) {
            if (guard)
                guard->hostChecked(reachable);
        });
}

void DesktopJoinNewsletterWindowController::hostChecked(bool reachable)
{
    // The alert runs only when the host was not reached. Its first button gives up and returns to
    // the entry state with the address still in the field; with another answer the upload is tried
    // all the same.
    if (!reachable && platform::AlertPresenter::shared().runModal(KitAlerts::hostNotReachable()) == platform::ModalResponse::alertFirstButton) {
        uploader.reset();
        isSending = false;
        unlockInterface(false);
        return;
    }
    FeedbackContent content;
    content.kind = FeedbackContent::Kind::newsletter;
    // The field has been disabled since lockInterface(), so this is still the address that
    // sendFeedback() tested.
    content.userEmail = emailTextField->text();
    uploader->upload(content, [guard = QPointer<DesktopJoinNewsletterWindowController>(this)](const std::optional<FeedbackUploader::UploadError>& error) {
        if (guard)
            guard->finishSubscribing(error);
    });
}

void DesktopJoinNewsletterWindowController::finishSubscribing(const std::optional<FeedbackUploader::UploadError>& error)
{
    uploader.reset();
    unlockInterface(!error);
    isSending = false;
    // Success removes the kept address, so the next reset starts with an empty field. After a
    // failure it stays, and the user can try again without retyping.
    if (!error) {
        platform::UserDefaults& defaults = platform::UserDefaults::standard();
        defaults.setBool(QYHasRegisteredEmailKey, true);
        defaults.removeObjectForKey(QYUnsubscribedEmailKey);
        defaults.synchronizeInBackground();
        return;
    }
    const QString description = error->errorDescription();
    platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, description.toStdString());
    showSendingError(description);
}

// The entry row is already unlocked when the sheet appears, and nothing further runs when the
// sheet is dismissed.
void DesktopJoinNewsletterWindowController::showSendingError(const QString& description)
{
    if (window())
        platform::AlertPresenter::shared().beginSheet(KitAlerts::sendingDidFail(description), window(), {});
}

// Named by string as the action of the touch bar's close button, so a rename has to change both.
void DesktopJoinNewsletterWindowController::closeWindow()
{
    performClose();
}

// Refusing to close while sending also keeps windowWillClose() from resetting and unlocking the
// interface in the middle of an upload.
bool DesktopJoinNewsletterWindowController::windowShouldClose()
{
    if (isSending)
        return false;
    return DesktopPopUpWindowController::windowShouldClose();
}

// Resets on closing, so that reopening the window after a success shows the entry row and not the
// old success text.
void DesktopJoinNewsletterWindowController::windowWillClose()
{
    resetInterface();
    DesktopPopUpWindowController::windowWillClose();
}

} // namespace quillory
