#pragma once

#include "Vellora/app/views/player/PlayerToolbarView.h"

#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace vellora {

class FramePlayerControlsViewController;
class FramePlayerEditorView;
class FramePlayerSliderView;

// The frame player's widgets: the image area above a bar with the transport
// buttons, the timeline, the frames text and the more menu. Keys pressed while
// it has the focus go to its controller.
class FramePlayerControlsView : public QWidget {
    Q_OBJECT

public:
    explicit FramePlayerControlsView(FramePlayerControlsViewController& controller, QWidget* parent = nullptr);

    FramePlayerEditorView& editorView() const { return *editor; }
    FramePlayerSliderView& sliderView() const { return *slider; }
    PlayerToolbarView& playerBar() const { return *bar; }
    QToolButton& pausePlayButton() const { return bar->pausePlayButton(); }
    QToolButton& frameFirstButton() const { return bar->frameFirstButton(); }
    QToolButton& frameBackwardButton() const { return bar->frameBackwardButton(); }
    QToolButton& frameForwardButton() const { return bar->frameForwardButton(); }
    QToolButton& frameLastButton() const { return bar->frameLastButton(); }
    QLabel& framesTextField() const { return *framesText; }
    QToolButton& morePopUpButton() const { return *more; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FramePlayerControlsViewController& controller;
    FramePlayerEditorView* editor;
    FramePlayerSliderView* slider;
    PlayerToolbarView* bar;
    QLabel* framesText;
    QToolButton* more;
};

} // namespace vellora
