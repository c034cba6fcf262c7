#pragma once

#include "Vellora/app/common/ActionTable.h"

#include "Corvane/controls/ViewController.h"

#include <QtCore/QPointer>

class QAbstractButton;
class QToolButton;

namespace vellora {

class DocumentWindowController;

// What the frame player's controls and the preview movie's controls share:
// the document window controller of the section that made them (held
// weakly) and the five transport commands. The controls do not carry those
// out: they hand them on to the window controller, which tests them before
// it acts and answers the controls' tests too; with the window controller
// gone they do nothing and are disabled. Main thread only.
class PlayerControlsViewController : public corvane::ViewController {
    Q_OBJECT

public:
    // The transport buttons of a controls' view.
    struct TransportButtons {
        QToolButton& playPause;
        QToolButton& first;
        QToolButton& backward;
        QToolButton& forward;
        QToolButton& last;
    };

    explicit PlayerControlsViewController(DocumentWindowController& windowController);

    bool canPlayPausePlayer() const;
    bool canSeekPlayerPreviousFrame() const;
    bool canSeekPlayerNextFrame() const;
    bool canSeekPlayerFirstFrame() const;
    bool canSeekPlayerLastFrame() const;

    Q_INVOKABLE void playPausePlayer(QObject* sender);
    Q_INVOKABLE void seekPlayerPreviousFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerNextFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerFirstFrame(QObject* sender);
    Q_INVOKABLE void seekPlayerLastFrame(QObject* sender);

protected:
    // None once the window controller has gone.
    DocumentWindowController* windowController() const;

    // The transport buttons of a view that has the five (both controls' views do).
    template <typename View>
    static TransportButtons transportButtons(View& view)
    {
        return {view.pausePlayButton(), view.frameFirstButton(), view.frameBackwardButton(), view.frameForwardButton(), view.frameLastButton()};
    }
    // The transport commands' answer for `item`; false for any other action.
    bool validateTransportItem(QObject* item) const;
    // Each button sends its command with itself as the sender.
    void connectTransport(const TransportButtons& buttons);
    // The play button shows "pause" while playing; all five are enabled together.
    static void refreshTransport(const TransportButtons& buttons, bool enabled, bool playing);
    // Shows the named image on the button unless it shows it already.
    static void setImage(QAbstractButton& button, const QString& imageName);

private:
    static const ActionTable<PlayerControlsViewController>& transportActions();

    QPointer<DocumentWindowController> controller;
};

} // namespace vellora
