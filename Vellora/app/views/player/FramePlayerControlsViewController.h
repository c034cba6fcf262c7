#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/player/FramePlayerEditorTool.h"
#include "Vellora/app/views/player/PlayerControlsViewController.h"

#include <QtCore/QPointer>

#include <memory>
#include <optional>

class QAction;
class QKeyEvent;

namespace vellora {

class FramePlayer;
class FramePlayerControlsView;

// The transport bar and image area that the transforms and adjustments
// sections put beside their sidebars. Transport commands go to the document
// window controller (PlayerControlsViewController); only the keyframe jumps
// move the player's request directly. The more menu
// holds the commands of both sections and shows those of the section whose
// rendering steps the player has (tag 1: transform only, tag 2: transform,
// crop and adjustments). Main thread only.
class FramePlayerControlsViewController : public PlayerControlsViewController {
    Q_OBJECT

public:
    // The more menu items' tags.
    static constexpr int transformsTag = 1;
    static constexpr int adjustmentsTag = 2;

    explicit FramePlayerControlsViewController(DocumentWindowController& windowController);
    ~FramePlayerControlsViewController() override;

    FramePlayerControlsView& controlsView();
    // Adds the controls' view to `container`, filling it.
    void placeIn(QWidget& container);

    const std::shared_ptr<FramePlayer>& framePlayer() const { return boundPlayer; }
    // Binding the player already bound does nothing.
    void setFramePlayer(const std::shared_ptr<FramePlayer>& player);
    std::optional<FramePlayerEditorTool> editorTool() const { return tool; }
    void setEditorTool(FramePlayerEditorTool editorTool);
    // Buttons, frames text, more menu, and the player handed on to the image and the timeline.
    void refresh();
    const Subscriptions& subscriptions() const { return followed; }

    bool hasFrames() const;
    bool canSeekPreviousKeyframe() const;
    bool canSeekNextKeyframe() const;
    bool canUndo() const;
    bool canRedo() const;
    bool canResetTransform() const;

    static const ActionTable<FramePlayerControlsViewController>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

    Q_INVOKABLE void seekPreviousKeyframe(QObject* sender);
    Q_INVOKABLE void seekNextKeyframe(QObject* sender);
    Q_INVOKABLE void undo(QObject* sender);
    Q_INVOKABLE void redo(QObject* sender);
    Q_INVOKABLE void resetTransform(QObject* sender);
    Q_INVOKABLE void moveLeft(QObject* sender);
    Q_INVOKABLE void moveRight(QObject* sender);

    // Space plays or pauses, the arrows step a frame; false for other keys.
    bool keyDown(const QKeyEvent& event);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QAction* addMenuItem(const char* action, const char* titleKey, int tag);
    void jumpToPreviousKeyframe(QObject* sender);
    void jumpToNextKeyframe(QObject* sender);
    void forwardUndo(QObject* sender);
    void forwardRedo(QObject* sender);
    void forwardResetTransform(QObject* sender);
    void jumpTo(std::optional<std::int64_t> keyframe);

    std::shared_ptr<FramePlayer> boundPlayer;
    std::optional<FramePlayerEditorTool> tool;
    QPointer<FramePlayerControlsView> shownView;
    Subscriptions followed;
};

} // namespace vellora
