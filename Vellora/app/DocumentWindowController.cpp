#include "Vellora/app/DocumentWindowController.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindow.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/application/MainMenu.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/app/sections/DocumentContentViewController.h"
#include "Vellora/app/sections/SectionFactory.h"
#include "Vellora/model/FrameSorter.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/text/StringHelpers.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/Sheet.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace vellora {

namespace {

// How long the old section's view may stay when its fade never ends.
constexpr int fadeFallbackMilliseconds = 500;
const QSize defaultWindowSize(1180, 760);

} // namespace

DocumentWindowController::DocumentWindowController(Document& document)
    : owner(&document)
    , frameSorter(FrameSorter::make(document.timelapse()))
{
    forceLoadIfNeeded();
}

void DocumentWindowController::loadWindow()
{
    auto* window = new DocumentWindow(*this);
    setWindow(window);
    platform::ResponderChain::setController(window, this);
    window->setMinimumSize(900, 600);
    // A new window leaves the front one's title in sight, so that neither hides the other.
    if (const DocumentWindow* front = DocumentWindow::frontmost()) {
        window->setGeometry(corvane::cascadedFrame(front->geometry(), defaultWindowSize, window->minimumSize(), corvane::frameMargins(*front)));
        return;
    }
    corvane::centreOnScreen(*window, defaultWindowSize);
    // Not yet framed, its decoration is not known: it is fitted again once it
    // is, so that its title bar is on screen too.
    setWindowFrame(window->geometry());
}

void DocumentWindowController::windowDidLoad()
{
    setUpWindow();
    auto& center = platform::NotificationCenter::defaultCenter();
    framesToken = center.addObserver(Timelapse::didChangeFramesNotification(), &timelapse(),
        [this](const platform::Notification&) { timelapseDidChangeFrames(); });
    playerToken = center.addObserver(FramePlayerQueue::didChangeStateNotification(), &framePlayer(),
        [this](const platform::Notification&) { framePlayerDidChangeState(); });
    reloadToolbar();
}

DocumentWindowController::~DocumentWindowController()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    if (framesToken)
        center.removeObserver(*framesToken);
    if (playerToken)
        center.removeObserver(*playerToken);
    // The sections go before the window that holds their views.
    delete pendingContent.data();
    for (auto* section : findChildren<DocumentContentViewController*>(Qt::FindDirectChildrenOnly))
        delete section;
}

Timelapse& DocumentWindowController::timelapse() const
{
    return owner->timelapse();
}

FrameImporter& DocumentWindowController::frameImporter() const
{
    return owner->frameImporter();
}

FramePlayer& DocumentWindowController::framePlayer() const
{
    return owner->framePlayer();
}

FramePlayerQueue& DocumentWindowController::framePlayerQueue() const
{
    return owner->framePlayerQueue();
}

LuminanceReader& DocumentWindowController::luminanceReader() const
{
    return owner->luminanceReader();
}

VideoPreviewer& DocumentWindowController::videoPreviewer() const
{
    return owner->videoPreviewer();
}

ContentExporter& DocumentWindowController::contentExporter() const
{
    return owner->contentExporter();
}

DocumentWindow* DocumentWindowController::documentWindow() const
{
    return static_cast<DocumentWindow*>(window());
}

corvane::DynamicTouchBar* DocumentWindowController::touchBar()
{
    // Held with the section it was made from, which may go before it is asked for again.
    if (!touchBarSection && makeTouchBar())
        touchBarSection = content;
    return touchBarSection ? &touchBarSection->dynamicTouchBar() : nullptr;
}

corvane::DynamicTouchBar* DocumentWindowController::makeTouchBar() const
{
    return content ? &content->dynamicTouchBar() : nullptr;
}

bool DocumentWindowController::isLoading() const
{
    return content && content->isLoading();
}

bool DocumentWindowController::isProcessing() const
{
    return content && content->isProcessing();
}

bool DocumentWindowController::hasSheet() const
{
    return window() && platform::Sheet::attachedSheet(window());
}

void DocumentWindowController::setUpWindow()
{
    auto* window = documentWindow();
    platform::Toolbar* toolbar = toolbarBuilder.toolbar();
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setCenteredItemIdentifiers({QStringLiteral("CenteredItemIdentifier")});
    nameControl(toolbar, QStringLiteral("window.toolbar"), TextLocalizer::localize(QStringLiteral("DocumentWindowToolbarTitle")));
    window->addToolBar(Qt::TopToolBarArea, toolbar);
    QMenuBar* menuBar = MainMenu::make(window);
    window->setMenuBar(menuBar);
    toolbarBuilder.itemSetProvider = [guarded = QPointer<DocumentWindowController>(this)]() -> std::shared_ptr<corvane::DynamicToolbarItemSet> {
        if (!guarded || !guarded->content)
            return nullptr;
        return guarded->content->toolbarItemSet();
    };

    helpMenu = new QMenu(window);
    helpMenu->setObjectName(QStringLiteral("window.helpMenu"));
    MainMenu::addHelpItems(*menuBar, *helpMenu);

    contentView = new QWidget;
    contentView->setObjectName(QStringLiteral("window.content"));
    window->setCentralWidget(contentView);

    content = SectionFactory::makeWelcome(*this).release();
    corvane::addFilledSubview(*contentView, *content->view());
    giveUnheldKeysToContent();
    reloadToolbar();
}

void DocumentWindowController::giveUnheldKeysToContent()
{
    // Keys no control holds go to the section (to the control it chose, if
    // any): a window activated without a focused control gives them to its
    // first one, a toolbar button that Space would press.
    if (QWidget* focused = window()->focusWidget(); focused && focused->isVisible())
        return;
    QWidget* view = content->view();
    (view->focusWidget() ? view->focusWidget() : view)->setFocus(Qt::OtherFocusReason);
}

void DocumentWindowController::reloadTitle()
{
    const auto filename = timelapse().timelapseExport().filename;
    const auto named = filename ? corvane::nonBlank(*filename) : std::nullopt;
    const QString title = named ? *filename : TextLocalizer::localize(QStringLiteral("UntitledDocument"));
    if (window())
        window()->setWindowTitle(title);
    owner->setDisplayName(title);
}

void DocumentWindowController::reloadToolbar()
{
    reloadTitle();
    toolbarBuilder.reloadDisplayedItems();
}

void DocumentWindowController::showSection(DocumentContentSection section)
{
    if (content && content->isProcessing())
        return;
    if (!timelapse().frames().empty()) {
        if (!content)
            return;
        const auto asked = pendingContent ? pendingContent : content;
        if (asked->contentSection() == section)
            return;
        showContentViewController(SectionFactory::make(section, *this));
        storedSection = section;
        return;
    }
    if (content && (pendingContent ? pendingContent : content)->contentSection())
        showContentViewController(SectionFactory::makeWelcome(*this));
}

void DocumentWindowController::showContentViewController(std::unique_ptr<DocumentContentViewController> controller)
{
    if (!window() || !content)
        return;
    // A field being typed in is committed first, and a refusal keeps the
    // section. Only the active window has one: another window's field was
    // committed when it lost the focus, and such a window, which cannot take
    // the focus, still follows its frames (an import ending in the background).
    if (window()->isActiveWindow() && !corvane::endEditing(*window()))
        return;
    FramePlayerRequest request = framePlayerQueue().request();
    request.isPlaying = false;
    framePlayerQueue().update(request);
    if (VideoPreviewerAsset* asset = videoPreviewer().asset())
        asset->pause();
    owner->invalidateRestorableState();
    resetTouchBar();

    delete pendingContent.data();
    pendingContent = controller.release();
    QPointer<DocumentContentViewController> next = pendingContent;
    QTimer::singleShot(0, this, [this, next] {
        if (!next || next != pendingContent)
            return;
        next->view();
        content->view();
        QTimer::singleShot(0, this, [this, next] {
            if (!next || next != pendingContent)
                return;
            pendingContent = nullptr;
            fadeContent(next, content);
        });
    });
}

void DocumentWindowController::fadeContent(DocumentContentViewController* shown, DocumentContentViewController* old)
{
    content = shown;
    // A touch bar asked for between the reset and the fade is the old section's.
    if (touchBarSection == old)
        resetTouchBar();
    reloadToolbar();
    if (window()->isVisible())
        shown->viewWillAppear();
    corvane::setFilledSubview(*contentView, *shown->view(), true);
    giveUnheldKeysToContent();
    if (old) {
        old->viewDidDisappear();
        QTimer::singleShot(fadeFallbackMilliseconds, old, [old] { delete old; });
    }
    Q_EMIT contentViewControllerChanged();
}

void DocumentWindowController::timelapseDidChangeFrames()
{
    QTimer::singleShot(0, this, [this] { updatePlayerIndexFromSelection(); });
    showSection(storedSection);
}

void DocumentWindowController::framePlayerDidChangeState()
{
    QTimer::singleShot(0, this, [this] { updateSelectionFromPlayerIndex(); });
}

void DocumentWindowController::updatePlayerIndexFromSelection()
{
    if (timelapse().frames().empty())
        return;
    const int target = timelapse().selection().first().value_or(0);
    frameInStep = target;
    FramePlayerRequest request = framePlayerQueue().request();
    if (request.index == target)
        return;
    request.index = target;
    framePlayerQueue().update(request);
}

void DocumentWindowController::updateSelectionFromPlayerIndex()
{
    if (timelapse().frames().empty())
        return;
    const auto index = framePlayerQueue().request().index;
    const int selected = timelapse().selection().first().value_or(0);
    // The selection follows the player only where the player moved on its
    // own. A report of a player that has not moved since, or one that comes
    // after the user moved the selection, would take the user's choice back:
    // the selection's own update, queued after it, moves the player instead.
    if (frameInStep && (index == *frameInStep || selected != *frameInStep))
        return;
    frameInStep = index;
    if (index == selected)
        return;
    // Following the player is no edit of the user's: it adds no undo step.
    timelapse().selectFrames(platform::IndexSet(static_cast<int>(index)));
}

void DocumentWindowController::keyDown(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Space:
        playPausePlayer(nullptr);
        break;
    case Qt::Key_Left:
        moveLeft(nullptr);
        break;
    case Qt::Key_Right:
        moveRight(nullptr);
        break;
    default:
        event.ignore();
        return;
    }
    event.accept();
}

void DocumentWindowController::moveLeft(QObject* sender)
{
    seekPlayerPreviousFrame(sender);
}

void DocumentWindowController::moveRight(QObject* sender)
{
    seekPlayerNextFrame(sender);
}

void DocumentWindowController::windowDidAppear()
{
    if (refitWhenFramed)
        refitOnceFramed();
    if (content)
        content->viewWillAppear();
}

void DocumentWindowController::windowDidDisappear()
{
    if (content)
        content->viewDidDisappear();
}

void DocumentWindowController::windowWillStartLiveResize()
{
    liveResizing = true;
    if (content)
        content->windowWillStartLiveResize();
}

void DocumentWindowController::windowDidEndLiveResize()
{
    liveResizing = false;
    if (content)
        content->windowDidEndLiveResize();
    owner->invalidateRestorableState();
}

void DocumentWindowController::windowDidMove()
{
    owner->invalidateRestorableState();
}

QRect DocumentWindowController::windowFrame() const
{
    return window()->geometry();
}

void DocumentWindowController::setWindowFrame(const QRect& frame)
{
    const QMargins margins = corvane::frameMargins(*window());
    // Until the system frames the window its decoration is not known: the
    // fit is made again once the window is on screen.
    refitWhenFramed = margins.isNull();
    window()->setGeometry(corvane::keptOnScreen(frame, window()->minimumSize(), margins));
}

void DocumentWindowController::refitOnceFramed()
{
    if (!corvane::frameMargins(*window()).isNull()) {
        setWindowFrame(window()->geometry());
        return;
    }
    // A window manager frames the window as it maps it, after the window
    // has shown: the decoration is known by the time the window is exposed.
    if (QWindow* handle = window()->windowHandle())
        handle->installEventFilter(this);
}

bool DocumentWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == window()->windowHandle() && refitWhenFramed
        && !corvane::frameMargins(*window()).isNull()) {
        watched->removeEventFilter(this);
        setWindowFrame(window()->geometry());
    }
    return platform::WindowController::eventFilter(watched, event);
}

bool DocumentWindowController::windowShouldClose()
{
    return !hasSheet() && !isProcessing();
}

void DocumentWindowController::windowWillClose()
{
    owner->invalidateRestorableState();
    Q_EMIT windowWillCloseDocument();
}

} // namespace vellora
