/*
 * Lets the user write a message to the maker, keeps it as a draft in the user defaults, and
 * uploads it, with system information if the user ticks the box. Sending runs from sendFeedback()
 * through checkHostAndSend(), hostChecked() and send() to finishSending(), each later step
 * arriving by callback. Meanwhile isSending is set, the controls are locked and the window refuses
 * to close. System information is gathered once on a worker thread and handed back on the main
 * thread. Callbacks that may outlive the controller hold it in a QPointer and do nothing once it
 * is gone.
 */
#include "Quillory/windows/DesktopSendMessageWindowController.h"

#include "Corvane/foundation/text/StringMatching.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/DesktopFeedbackInterfaceController.h"
#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/feedback/FeedbackReporter.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/windows/ApplicationIcon.h"
#include "Quillory/windows/KitAlerts.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QLocale>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include <cstdint>
#include <utility>

namespace quillory {
DesktopSendMessageWindowController::DesktopSendMessageWindowController() : DesktopPopUpWindowController(new QWidget)
{
    // The order matters: the controls must exist before rules are attached to them, and the rules
    // must be attached before saved text is put back, so that the restored text is judged by them.
    setupWindow();
    setupValidation();
    restoreSender();
    restoreUnsentMessage();
    updateSendButton();
}

DesktopSendMessageWindowController::~DesktopSendMessageWindowController() = default;

void DesktopSendMessageWindowController::setupWindow()
{
    setupTouchBar();
    QWidget* content = window();
    content->setObjectName(QStringLiteral("DesktopSendMessageWindow"));
    content->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content->setWindowTitle(LocalizerDumbClass::localized("FeedbackWindowWindowTitle").arg(QYSystemProfile::bundleName().value_or(QString())));
    // An explicit size marks the widget as resized, so the base class's centre() keeps it instead
    // of fitting the window to its content.
    content->resize(560, 460);

    iconImageView = new QLabel;
    const QIcon icon = applicationIcon();
    if (icon.isNull())
        iconImageView->hide();
    else
        iconImageView->setPixmap(icon.pixmap(64, 64));

    feedbackKindPopUp = new QComboBox;
    // The position of an item is its meaning: the index is stored with the draft and turned into
    // the message's kind on sending. With this order 0 is a suggestion, 1 a support request and 2
    // a bug report, so reordering the items would change what stored drafts mean.
    feedbackKindPopUp->addItems({LocalizerDumbClass::localized("FeedbackWindowKindSuggestion"), LocalizerDumbClass::localized("FeedbackWindowKindSupportRequest"), LocalizerDumbClass::localized("FeedbackWindowKindBugReport")});
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex(), which is
    // why setFeedbackKindIndex() stores the draft itself.
    connect(feedbackKindPopUp, &QComboBox::activated, this, [this](int index) {
        kindIndex = index;
        storeUnsentMessage();
    });
    nameTextField = new DesktopValidationTextField;
    nameTextField->setPlaceholderText(LocalizerDumbClass::localized("FeedbackWindowNamePlaceholder"));
    emailTextField = new DesktopValidationTextField;
    emailTextField->setPlaceholderText(LocalizerDumbClass::localized("FeedbackWindowEmailPlaceholder"));
    messageBoxView = new DesktopValidationBoxView;
    messageBoxView->radius = 8;
    messageTextView = new DesktopValidationTextView(messageBoxView);
    messageTextView->validationBoxView = messageBoxView;
    messageTextView->setPlaceholderText(LocalizerDumbClass::localized("FeedbackWindowMessagePlaceholder"));
    messageTextView->setAccessibleName(LocalizerDumbClass::localized("FeedbackWindowMessageName"));
    messageTextView->maximumLength = maximumMessageLength;
    auto* boxLayout = new QVBoxLayout(messageBoxView);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    boxLayout->addWidget(messageTextView);
    messageLimitTextField = new QLabel(LocalizerDumbClass::localized("FeedbackWindowMessageLimitText").arg(QLocale().toString(maximumMessageLength)));
    messageLimitTextField->setWordWrap(true);
    messageLimitTextField->hide();

    includeInformationButton = new QCheckBox(LocalizerDumbClass::localized("FeedbackWindowIncludeInformationButton"));
    showInformationButton = new QPushButton(LocalizerDumbClass::localized("FeedbackWindowShowInformationButton"));
    connect(showInformationButton, &QPushButton::clicked, this, &DesktopSendMessageWindowController::showInformation);
    sendProgressIndicator = new QProgressBar;
    // An equal minimum and maximum of 0 makes Qt show a busy indicator, as the progress of the
    // upload is not tracked here.
    sendProgressIndicator->setRange(0, 0);
    sendProgressIndicator->setTextVisible(false);
    sendProgressIndicator->setMaximumWidth(120);
    sendProgressIndicator->setAccessibleName(LocalizerDumbClass::localized("FeedbackWindowSendingName"));
    sendProgressIndicator->hide();
    sendFeedbackButton = new QPushButton(LocalizerDumbClass::localized("FeedbackWindowSendButton"));
    sendFeedbackButton->setDefault(true);
    connect(sendFeedbackButton, &QPushButton::clicked, this, &DesktopSendMessageWindowController::sendFeedback);

    auto* fields = new QGridLayout;
    // Each label names its field for screen readers too.
    const std::pair<const char*, QWidget*> labelled[] = {
        {"FeedbackWindowKindLabel", feedbackKindPopUp}, {"FeedbackWindowNameLabel", nameTextField}, {"FeedbackWindowEmailLabel", emailTextField}};
    for (int row = 0; const auto& [titleKey, field] : labelled) {
        auto* label = new QLabel(LocalizerDumbClass::localized(titleKey));
        label->setBuddy(field);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(field, row, 1);
        ++row;
    }
    auto* header = new QHBoxLayout;
    header->addWidget(iconImageView, 0, Qt::AlignTop);
    header->addLayout(fields, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(includeInformationButton);
    buttons->addSpacing(8);
    buttons->addWidget(showInformationButton);
    buttons->addStretch();
    buttons->addWidget(sendProgressIndicator);
    buttons->addWidget(sendFeedbackButton);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(messageBoxView, 1);
    layout->addWidget(messageLimitTextField);
    layout->addLayout(buttons);

    connect(messageTextView, &QTextEdit::textChanged, this, [this] {
        // A QTextDocument counts its final paragraph separator as a character, hence the minus
        // one. With a limit of 10, ten typed characters give a count of 11, and 11 - 1 >= 10 shows
        // the note. It also shows when the last change was cut, and hides again once neither
        // holds.
        messageLimitTextField->setVisible(
            messageTextView->lastChangeWasCut() || messageTextView->document()->characterCount() - 1 >= maximumMessageLength);
        // Runs on every text change, including those made by code. Emptying the text this way also
        // removes the stored draft.
        storeUnsentMessage();
    });
    connect(includeInformationButton, &QCheckBox::toggled, this, &DesktopSendMessageWindowController::storeUnsentMessage);
}

void DesktopSendMessageWindowController::setupTouchBar()
{
    dynamicTouchBar.addItemSet([] { return true; });
    dynamicTouchBar.addItem(QStringLiteral("flexibleSpace"));
    dynamicTouchBar.addButton(
        [](corvane::DynamicTouchBarItemButtonSettings& settings) {
            settings.title = LocalizerDumbClass::localized("FeedbackWindowSendTouchButton");
            settings.action = QByteArrayLiteral("sendFeedback");
            settings.minimumWidth = 160;
        },
        [guard = QPointer<DesktopSendMessageWindowController>(this)](corvane::DynamicTouchBarItem&, QToolButton& button) {
            // Copies the state of the window's own button, so the rule for when sending is allowed
            // stays in updateSendButton(). The pointer is tested because setupTouchBar() runs
            // before the button is made.
            button.setEnabled(guard && guard->sendFeedbackButton && guard->sendFeedbackButton->isEnabled());
        });
}

void DesktopSendMessageWindowController::setupValidation()
{
    // Shared by all three controls: a change of validity in one of them has the send button judged
    // anew over all of them.
    const auto changed = [guard = QPointer<DesktopSendMessageWindowController>(this)] {
        if (guard)
            guard->updateSendButton();
    };
    nameTextField->validationMessage = LocalizerDumbClass::localized("InvalidTextMessage");
    nameTextField->textValidationBlock = corvane::isValidMessage;
    nameTextField->isValidTextDidChangeBlock = changed;
    emailTextField->validationMessage = LocalizerDumbClass::localized("InvalidEmailMessage");
    emailTextField->textValidationBlock = corvane::isValidEmail;
    emailTextField->isValidTextDidChangeBlock = changed;
    messageTextView->validationMessage = LocalizerDumbClass::localized("InvalidTextMessage");
    messageTextView->textValidationBlock = corvane::isValidMessage;
    messageTextView->isValidTextDidChangeBlock = changed;
}

// Judges the current contents of the three controls and then updates how they are displayed.
// validateText() comes first, as it does wherever this window puts text back.
void DesktopSendMessageWindowController::markFaultyFields()
{
    for (DesktopValidationTextField* field : {nameTextField, emailTextField}) {
        field->validateText();
        field->updateValidField();
    }
    messageTextView->validateText();
    messageTextView->updateValidField();
}

void DesktopSendMessageWindowController::setFeedbackKindIndex(int index)
{
    // The index is kept as given even if no item matches. With three items, 5 leaves the pop-up
    // without a selection while kindIndex stays 5, and safeKind() deals with it when the message
    // is made.
    kindIndex = index;
    // An index without an item leaves the pop-up without a selection.
    feedbackKindPopUp->setCurrentIndex(index >= 0 && index < feedbackKindPopUp->count() ? index : -1);
    storeUnsentMessage();
}

void DesktopSendMessageWindowController::updateSendButton()
{
    // Needs an interfaceController, no sending under way and valid text in all three controls. The
    // touch bar is reloaded afterwards because its button copies the state set here.
    sendFeedbackButton->setEnabled(interfaceController && !isSending && nameTextField->isValidText && emailTextField->isValidText
        && messageTextView->isValidText);
    dynamicTouchBar.reloadDisplayedItems();
}

void DesktopSendMessageWindowController::restoreSender()
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // A key that was never saved leaves its field as it is. The values come from saveSender(),
    // which runs when an upload has finished.
    if (const std::optional<QString> name = defaults.stringForKey(QYUserNameKey)) {
        nameTextField->replaceText(*name);
        nameTextField->validateText();
        nameTextField->updateValidField();
    }
    if (const std::optional<QString> email = defaults.stringForKey(QYUserEmailKey)) {
        emailTextField->replaceText(*email);
        emailTextField->validateText();
        emailTextField->updateValidField();
    }
}

void DesktopSendMessageWindowController::saveSender()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setObject(QYUserNameKey, nameTextField->text());
    defaults.setObject(QYUserEmailKey, emailTextField->text());
    defaults.synchronizeInBackground();
}

bool DesktopSendMessageWindowController::hasMessage() const
{
    // Only a document without any character counts as no message; a single space is already a
    // draft.
    return !messageTextView->document()->isEmpty();
}

void DesktopSendMessageWindowController::restoreUnsentMessage()
{
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    const std::optional<QString> message = defaults.stringForKey(QYUnsentMessageKey);
    if (!message || message->isEmpty())
        return;
    // Read before anything is put back, as each part put back stores the whole again.
    const std::int64_t kind = defaults.integerForKey(QYUnsentMessageKindKey);
    // The message put back below triggers storeUnsentMessage() while the box is still unticked, so
    // a stored tick would be overwritten with false. This copy keeps it until the box is set at
    // the end.
    const bool includesInformation = defaults.boolForKey(QYUnsentMessageIncludesInformationKey);
    messageTextView->replaceText(*message);
    messageTextView->validateText();
    messageTextView->updateValidField();
    // The range is checked on the 64-bit value, before it is narrowed. Otherwise 4294967298 would
    // become 2 and pass as a bug report. A kind out of range leaves the current one in place.
    if (kind >= 0 && kind < feedbackKindPopUp->count())
        setFeedbackKindIndex(int(kind));
    includeInformationButton->setChecked(includesInformation);
}

void DesktopSendMessageWindowController::storeUnsentMessage()
{
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    // Without a message nothing is worth keeping, so the kind and the tick go too; changing only
    // those two in an empty window stores no draft.
    if (!hasMessage()) {
        for (const char* key : {QYUnsentMessageKey, QYUnsentMessageKindKey, QYUnsentMessageIncludesInformationKey})
            defaults.removeObjectForKey(key);
        return;
    }
    defaults.setObject(QYUnsentMessageKey, messageTextView->text());
    defaults.setInteger(QYUnsentMessageKindKey, kindIndex);
    defaults.setBool(QYUnsentMessageIncludesInformationKey, includeInformationButton->isChecked());
}

void DesktopSendMessageWindowController::presentWindow(bool modal)
{
    // Gathering starts once for each controller, however often the window is presented. An
    // interfaceController set after the first presentation comes too late for its report options
    // to be used.
    if (!gatheringStarted) {
        gatheringStarted = true;
        gatherSystemInformation();
    }
    markFaultyFields();
    // Comes last because a modal presentation returns only when the window is dismissed; anything
    // after it would not run while the window is up.
    DesktopPopUpWindowController::presentWindow(modal);
}

void DesktopSendMessageWindowController::gatherSystemInformation()
{
    // Made here, on the main thread, which alone may read the screens.
    auto profile = std::make_shared<QYSystemProfile>();
    if (interfaceController) {
        // The configuration is optional; without one, or without an interfaceController, the
        // profile keeps its own defaults.
        if (const std::optional<ReleaseConfiguration>& configuration = interfaceController->feedbackReporter().releaseController().configuration())
            profile->takeReportOptions(*configuration);
    }
    // The three reads run on the worker so that the window stays responsive. The lambda shares
    // ownership of the profile, which therefore lives on even if the controller is deleted
    // meanwhile. The guard is only carried along here, not tested.
    platform::workPool().start([profile, guard = QPointer<DesktopSendMessageWindowController>(this)] {
        std::map<QString, QString> system = profile->features();
        QString consoleText = profile->retrieveConsoleLog();
        QString preferencesText = profile->retrievePreferences();
        // Posted to the application object, which does not depend on the controller still
        // existing. The guard is tested in the main thread, where the controller lives, so it
        // cannot be deleted between the test and the call.
        QMetaObject::invokeMethod(
            qApp,
            [guard, system = std::move(system), consoleText = std::move(consoleText), preferencesText = std::move(preferencesText)]() mutable {
                if (guard)
                    guard->setGatheredInformation(std::move(system), std::move(consoleText), std::move(preferencesText));
            },
            Qt::QueuedConnection);
    });
}

void DesktopSendMessageWindowController::setGatheredInformation(std::map<QString, QString> system, QString consoleText, QString preferencesText)
{
    facts = std::move(system);
    console = std::move(consoleText);
    preferences = std::move(preferencesText);
    // The information window may already be open when the results arrive, so it is refilled here;
    // if it is opened later, showSystemInformation() fills it from the same members.
    if (infoWindowController) {
        infoWindowController->setSystemInformation(facts);
        infoWindowController->setConsoleInformation(console);
        infoWindowController->setPreferencesInformation(preferences);
    }
}

void DesktopSendMessageWindowController::showInformation()
{
    showSystemInformation();
}

void DesktopSendMessageWindowController::showSystemInformation()
{
    if (!window())
        return;
    // Made on first use and then kept, so it has to be filled again before each showing.
    if (!infoWindowController)
        infoWindowController = std::make_unique<DesktopSystemInfoWindowController>();
    infoWindowController->setSystemInformation(facts);
    infoWindowController->setConsoleInformation(console);
    infoWindowController->setPreferencesInformation(preferences);
    sheetWillBegin();
    // The sheet is begun with a QDialog, so the information controller's window has to be one for
    // this cast to hold.
    platform::Sheet::begin(static_cast<QDialog*>(infoWindowController->window()), window(),
        [guard = QPointer<DesktopSendMessageWindowController>(this)](int) {
            if (guard)
                guard->sheetDidEnd();
        });
}

void DesktopSendMessageWindowController::sheetWillBegin()
{
    // Waits for the next turn of the event loop, when the caller has gone on to begin its sheet.
    // With this as the context object, Qt drops the call if the controller is deleted first.
    QTimer::singleShot(0, this, &DesktopSendMessageWindowController::updateSendButton);
}

void DesktopSendMessageWindowController::sheetDidEnd()
{
    // Deferred as well, so the update sees the state left by the rest of the sheet's callback,
    // such as isSending after cancelSending().
    QTimer::singleShot(0, this, &DesktopSendMessageWindowController::updateSendButton);
}

void DesktopSendMessageWindowController::sendFeedback()
{
    // A second press while a message is on its way is ignored. Nothing has been locked up to this
    // point, so the early returns have nothing to undo.
    if (!interfaceController || isSending)
        return;
    std::unique_ptr<FeedbackUploader> madeUploader = interfaceController->makeUploader();
    if (!madeUploader)
        return;
    checkHostAndSend(std::move(madeUploader));
}

void DesktopSendMessageWindowController::closeWindow()
{
    // A message on its way keeps its window, as the close button does.
    if (!isSending)
        dismissWindow();
}

bool DesktopSendMessageWindowController::windowShouldClose()
{
    // Refusing here keeps the window, and with it the place for alerts about the upload, until
    // finishSending() or cancelSending() clears isSending.
    if (isSending)
        return false;
    return DesktopPopUpWindowController::windowShouldClose();
}

void DesktopSendMessageWindowController::checkHostAndSend(std::unique_ptr<FeedbackUploader> madeUploader)
{
    // The window stays locked, but keeps answering, while the host is looked up.
    isSending = true;
    lockInterface();
    // Stored before the check starts, since the host is read from it and send() expects to find
    // it. It is held until the sending is finished or cancelled.
    uploader = std::move(madeUploader);
    interfaceController->hostReachability->check(uploader->serverURL().host(),
        [guard = QPointer<DesktopSendMessageWindowController>(this)](bool reachable) {
            if (guard)
                guard->hostChecked(reachable);
        });
}

// Goes one of three ways: a reachable host sends at once, an unreachable one without a window to
// ask in cancels, and otherwise the user decides in an alert.
void DesktopSendMessageWindowController::hostChecked(bool reachable)
{
    if (reachable) {
        send();
        return;
    }
    if (!window()) {
        cancelSending();
        return;
    }
    sheetWillBegin();
    platform::AlertPresenter::shared().beginSheet(KitAlerts::hostNotReachable(), window(),
        [guard = QPointer<DesktopSendMessageWindowController>(this)](int response) {
            if (!guard)
                return;
            guard->sheetDidEnd();
            // The first button gives up; any other response tries the upload in spite of the
            // failed check.
            if (response == platform::ModalResponse::alertFirstButton)
                guard->cancelSending();
            else
                guard->send();
        });
}

void DesktopSendMessageWindowController::cancelSending()
{
    uploader.reset();
    // Cleared before unlocking, because unlockInterface() ends in updateSendButton(), which keeps
    // the button disabled while isSending is set. The text and its stored draft are left alone, so
    // the user can try again.
    isSending = false;
    unlockInterface();
}

void DesktopSendMessageWindowController::send()
{
    if (!uploader)
        return;
    // The content is taken from the controls at this moment; they have been locked since
    // checkHostAndSend(), so it is what the user had when pressing send.
    uploader->upload(makeFeedbackContent(), [guard = QPointer<DesktopSendMessageWindowController>(this)](const std::optional<FeedbackUploader::UploadError>& error) {
        if (guard)
            guard->finishSending(error);
    });
}

FeedbackContent DesktopSendMessageWindowController::makeFeedbackContent() const
{
    FeedbackContent content;
    content.kind = FeedbackContent::safeKind(kindIndex);
    content.userName = nameTextField->text();
    content.userEmail = emailTextField->text();
    content.message = messageTextView->text();
    // System facts, console text and preferences go along only with the box ticked. They are what
    // has been gathered by now, so they are still empty if the worker has not reported back.
    if (includeInformationButton->isChecked()) {
        content.system = facts;
        content.console = console;
        content.preferences = preferences;
    }
    return content;
}

void DesktopSendMessageWindowController::lockInterface()
{
    sendProgressIndicator->show();
    feedbackKindPopUp->setEnabled(false);
    nameTextField->setEnabled(false);
    emailTextField->setEnabled(false);
    // Neither editable nor selectable while the message is on its way.
    messageTextView->setTextInteractionFlags(Qt::NoTextInteraction);
    includeInformationButton->setEnabled(false);
    showInformationButton->setEnabled(false);
    // Set directly, then copied to the touch bar by the reload below, which has to come second.
    sendFeedbackButton->setEnabled(false);
    dynamicTouchBar.reloadDisplayedItems();
}

void DesktopSendMessageWindowController::unlockInterface()
{
    sendProgressIndicator->hide();
    feedbackKindPopUp->setEnabled(true);
    nameTextField->setEnabled(true);
    emailTextField->setEnabled(true);
    messageTextView->setTextInteractionFlags(Qt::TextEditorInteraction);
    includeInformationButton->setEnabled(true);
    showInformationButton->setEnabled(true);
    // The send button is not simply enabled like the others, since the text may be invalid;
    // updateSendButton() decides.
    updateSendButton();
}

void DesktopSendMessageWindowController::finishSending(const std::optional<FeedbackUploader::UploadError>& error)
{
    uploader.reset();
    isSending = false;
    unlockInterface();
    // The name and address are remembered whether or not the upload succeeded, so they need not be
    // typed again.
    saveSender();
    // After a failure the window stays open with its message and draft, ready for another try.
    if (error) {
        showSendingError(error->errorDescription());
        return;
    }
    messageTextView->isValidField = true;
    messageTextView->isValidText = false;
    // Emptying the text triggers storeUnsentMessage(), which finds no message and removes the
    // draft. Without this a message already sent would come back in the next window.
    messageTextView->replaceText(QString());
    dismissWindow();
}

void DesktopSendMessageWindowController::showSendingError(const QString& description)
{
    // Without a window there is nothing to attach the alert to, and the error is not shown.
    if (!window())
        return;
    sheetWillBegin();
    platform::AlertPresenter::shared().beginSheet(KitAlerts::sendingDidFail(description), window(),
        [guard = QPointer<DesktopSendMessageWindowController>(this)](int) {
            if (guard)
                guard->sheetDidEnd();
        });
}

} // namespace quillory
