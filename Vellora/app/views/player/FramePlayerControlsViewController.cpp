/*
 * Binds one FramePlayer to the controls and routes menu items, keys and action methods to the
 * player or the window. State flows one way: commands change the player's request or call the
 * window, the player's queue announces a change, and refresh rereads everything shown. The view is
 * made on demand, so a player or tool set earlier is only stored and takes effect in viewDidLoad.
 * Menu commands go through one table that pairs each action with its function and its validation.
 */
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/output/FramePlayer.h"

#include "Corvane/controls/EventKeyCode.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

using Actions = DocumentWindowActions;

FramePlayerControlsViewController::FramePlayerControlsViewController(DocumentWindowController& windowController)
    : PlayerControlsViewController(windowController)
    , followed([this] { refresh(); })
{
}

FramePlayerControlsViewController::~FramePlayerControlsViewController() = default;

// The view must be loaded before shownView is dereferenced; this is the way to reach it without
// checking for null.
FramePlayerControlsView& FramePlayerControlsViewController::controlsView()
{
    forceLoadIfNeeded();
    return *shownView;
}

void FramePlayerControlsViewController::placeIn(QWidget& container)
{
    auto* fill = new QVBoxLayout(&container);
    fill->setContentsMargins(0, 0, 0, 0);
    // Asking for the view here loads it if needed, and the layout then makes it a child of the
    // container.
    fill->addWidget(&controlsView());
}

void FramePlayerControlsViewController::loadView()
{
    // shownView has to be set before the items are added, because addMenuItem finds the menu
    // through it. Undo and redo are added twice, once per tag, since refresh shows one tag's group
    // at a time.
    shownView = new FramePlayerControlsView(*this);
    setView(shownView);
    addMenuItem(Actions::undo, "FramePlayerUndoMenuItem", transformsTag);
    addMenuItem(Actions::redo, "FramePlayerRedoMenuItem", transformsTag);
    addMenuItem(Actions::resetTransform, "FramePlayerResetTransformMenuItem", transformsTag);
    addMenuItem(Actions::seekPreviousKeyframe, "FramePlayerPreviousKeyframeMenuItem", adjustmentsTag);
    addMenuItem(Actions::seekNextKeyframe, "FramePlayerNextKeyframeMenuItem", adjustmentsTag);
    addMenuItem(Actions::undo, "FramePlayerUndoMenuItem", adjustmentsTag);
    addMenuItem(Actions::redo, "FramePlayerRedoMenuItem", adjustmentsTag);

    QMenu* menu = shownView->morePopUpButton().menu();
    // Enabled states are worked out just as the menu opens, so changes to undo or keyframes need
    // no updates in between.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* item : menu->actions())
            item->setEnabled(validateUserInterfaceItem(item));
    });
    connectTransport(transportButtons(*shownView));
}

void FramePlayerControlsViewController::viewDidLoad()
{
    // setEditorTool only stores the tool while there is no view, and refresh returns early until
    // then, so both are caught up here.
    if (tool)
        shownView->editorView().setEditingTool(*tool);
    refresh();
}

QAction* FramePlayerControlsViewController::addMenuItem(const char* action, const char* titleKey, int tag)
{
    QMenu* menu = shownView->morePopUpButton().menu();
    QAction* item = menu->addAction(TextLocalizer::localize(QString::fromLatin1(titleKey)));
    // The tag is part of the name because the same action can appear in both groups.
    item->setObjectName(QStringLiteral("player.more.%1.%2").arg(QString::fromLatin1(action)).arg(tag));
    item->setProperty("action", QByteArray(action));
    item->setData(tag);
    // The lambda holds its own QByteArray copy of the action name, so it does not depend on the
    // pointer passed in.
    connect(item, &QAction::triggered, this, [this, item, action = QByteArray(action)] { actions().perform(*this, action, item); });
    return item;
}

// Null is allowed and detaches the controls. The old subscription ends before the player is
// replaced, so the previous player can no longer trigger refresh, and the new one is followed only
// if it exists.
void FramePlayerControlsViewController::setFramePlayer(const std::shared_ptr<FramePlayer>& player)
{
    if (player == boundPlayer)
        return;
    followed.unsubscribe();
    boundPlayer = player;
    if (boundPlayer)
        followed.subscribe({{FramePlayerQueue::didChangeStateNotification(), boundPlayer.get()}});
    refresh();
}

void FramePlayerControlsViewController::setEditorTool(FramePlayerEditorTool editorTool)
{
    // tool starts out empty, which equals no tool, so the first call always goes through.
    if (tool == editorTool)
        return;
    tool = editorTool;
    if (shownView)
        shownView->editorView().setEditingTool(editorTool);
}

void FramePlayerControlsViewController::refresh()
{
    if (!shownView)
        return;
    shownView->editorView().setFramePlayer(boundPlayer);
    shownView->sliderView().setFramePlayer(boundPlayer);

    refreshTransport(transportButtons(*shownView), boundPlayer != nullptr, boundPlayer && boundPlayer->isPlaying());

    // The index counts from zero and the text from one: index 0 of 240 frames reads "1 / 240".
    // Without a player it reads "0 / 0".
    const std::int64_t shown = boundPlayer ? boundPlayer->index() + 1 : 0;
    const std::int64_t count = boundPlayer ? boundPlayer->count() : 0;
    shownView->framesTextField().setText(QStringLiteral("%1 / %2").arg(shown).arg(count));

    const RenderingSteps steps = boundPlayer ? boundPlayer->steps() : RenderingSteps();
    // The tag depends on the rendering steps the player uses now. Any steps other than these two
    // give 0, which hides every item.
    const int shownTag = steps == RenderingSteps::forColorAdjustment() ? adjustmentsTag
                       : steps == RenderingSteps::forImageTransform()  ? transformsTag
                                                                        : 0;
    for (QAction* item : shownView->morePopUpButton().menu()->actions())
        item->setVisible(shownTag != 0 && item->data().toInt() == shownTag);
}

// The window is required too, so the keyframe items are disabled once the controller has none.
bool FramePlayerControlsViewController::hasFrames() const
{
    return windowController() && boundPlayer && boundPlayer->count() > 0;
}

bool FramePlayerControlsViewController::canSeekPreviousKeyframe() const
{
    // The search starts from the index in the queue's request, as the jump itself does, so
    // validation and action agree even where the frames text shows another index.
    return hasFrames()
        && boundPlayer->timelapse()->edition().colorAdjustment.previousKeyframeIndex(boundPlayer->playerQueue().request().index);
}

bool FramePlayerControlsViewController::canSeekNextKeyframe() const
{
    return hasFrames()
        && boundPlayer->timelapse()->edition().colorAdjustment.nextKeyframeIndex(boundPlayer->playerQueue().request().index);
}

bool FramePlayerControlsViewController::canUndo() const
{
    return windowController() && windowController()->canUndo();
}

bool FramePlayerControlsViewController::canRedo() const
{
    return windowController() && windowController()->canRedo();
}

bool FramePlayerControlsViewController::canResetTransform() const
{
    return windowController() && windowController()->canResetTransform();
}

const ActionTable<FramePlayerControlsViewController>& FramePlayerControlsViewController::actions()
{
    using C = FramePlayerControlsViewController;
    // Built once, on first use. The undo and redo rows name the forward functions, because undo()
    // and redo() themselves go through this table and would call each other without end if listed
    // here.
    static const ActionTable<C> table{{
        {Actions::seekPreviousKeyframe, &C::jumpToPreviousKeyframe, &C::canSeekPreviousKeyframe},
        {Actions::seekNextKeyframe, &C::jumpToNextKeyframe, &C::canSeekNextKeyframe},
        {Actions::undo, &C::forwardUndo, &C::canUndo},
        {Actions::redo, &C::forwardRedo, &C::canRedo},
        {Actions::resetTransform, &C::forwardResetTransform, &C::canResetTransform},
    }, &C::validateTransportItem};
    return table;
}

bool FramePlayerControlsViewController::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

void FramePlayerControlsViewController::seekPreviousKeyframe(QObject* sender)
{
    jumpToPreviousKeyframe(sender);
}

void FramePlayerControlsViewController::seekNextKeyframe(QObject* sender)
{
    jumpToNextKeyframe(sender);
}

void FramePlayerControlsViewController::undo(QObject* sender)
{
    actions().perform(*this, Actions::undo, sender);
}

void FramePlayerControlsViewController::redo(QObject* sender)
{
    actions().perform(*this, Actions::redo, sender);
}

void FramePlayerControlsViewController::resetTransform(QObject* sender)
{
    forwardResetTransform(sender);
}

void FramePlayerControlsViewController::moveLeft(QObject* sender)
{
    seekPlayerPreviousFrame(sender);
}

void FramePlayerControlsViewController::moveRight(QObject* sender)
{
    seekPlayerNextFrame(sender);
}

// The result tells the view whether to accept the event. A key with no code compares unequal to
// all three and returns false.
bool FramePlayerControlsViewController::keyDown(const QKeyEvent& event)
{
    const std::optional<corvane::EventKeyCode> key = corvane::EventKeyCode::fromKeyEvent(event);
    if (key == corvane::EventKeyCode::space)
        playPausePlayer(nullptr);
    else if (key == corvane::EventKeyCode::leftArrow)
        moveLeft(nullptr);
    else if (key == corvane::EventKeyCode::rightArrow)
        moveRight(nullptr);
    else
        return false;
    return true;
}

void FramePlayerControlsViewController::jumpToPreviousKeyframe(QObject*)
{
    // No check for frames is needed: where no earlier keyframe is found, jumpTo receives an empty
    // value and does nothing.
    if (boundPlayer)
        jumpTo(boundPlayer->timelapse()->edition().colorAdjustment.previousKeyframeIndex(boundPlayer->playerQueue().request().index));
}

void FramePlayerControlsViewController::jumpToNextKeyframe(QObject*)
{
    if (boundPlayer)
        jumpTo(boundPlayer->timelapse()->edition().colorAdjustment.nextKeyframeIndex(boundPlayer->playerQueue().request().index));
}

// The caller must have checked boundPlayer, as it is dereferenced here without a test.
void FramePlayerControlsViewController::jumpTo(std::optional<std::int64_t> keyframe)
{
    if (!keyframe)
        return;
    // Only the index changes, so playback that was running goes on from the keyframe.
    FramePlayerRequest request = boundPlayer->playerQueue().request();
    // The request is a copy, so nothing happens until update hands it back to the queue.
    request.index = *keyframe;
    boundPlayer->playerQueue().update(request);
}

// Undo belongs to the window, not the player; without a window controller the command is dropped
// silently, as in the two functions below.
void FramePlayerControlsViewController::forwardUndo(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->undo(sender);
}

void FramePlayerControlsViewController::forwardRedo(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->redo(sender);
}

void FramePlayerControlsViewController::forwardResetTransform(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->resetTransform(sender);
}

} // namespace vellora
