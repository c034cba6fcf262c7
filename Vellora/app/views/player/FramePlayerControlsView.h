#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace vellora {

class FramePlayerControlsViewController;
class FramePlayerEditorView;
class FramePlayerSliderView;
class PlayerToolbarView;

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
    QToolButton& pausePlayButton() const { return *pausePlay; }
    QToolButton& frameFirstButton() const { return *frameFirst; }
    QToolButton& frameBackwardButton() const { return *frameBackward; }
    QToolButton& frameForwardButton() const { return *frameForward; }
    QToolButton& frameLastButton() const { return *frameLast; }
    QLabel& framesTextField() const { return *framesText; }
    QToolButton& morePopUpButton() const { return *more; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FramePlayerControlsViewController& controller;
    FramePlayerEditorView* editor;
    FramePlayerSliderView* slider;
    PlayerToolbarView* bar;
    QToolButton* pausePlay;
    QToolButton* frameFirst;
    QToolButton* frameBackward;
    QToolButton* frameForward;
    QToolButton* frameLast;
    QLabel* framesText;
    QToolButton* more;
};

} // namespace vellora
