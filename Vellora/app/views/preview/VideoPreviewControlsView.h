#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace vellora {

class CircularButton;
class PlayerToolbarView;
class VideoPreviewEditorView;
class VideoPreviewSliderView;

// The rate section's player: the picture with the round preview button over
// it, and below it a bar with the transport buttons, the movie's timeline
// and its time, and a line telling what the preview is.
class VideoPreviewControlsView : public QWidget {
    Q_OBJECT

public:
    explicit VideoPreviewControlsView(QWidget* parent = nullptr);

    VideoPreviewEditorView& editorView() const { return *editor; }
    VideoPreviewSliderView& sliderView() const { return *slider; }
    PlayerToolbarView& playerBar() const { return *bar; }
    QToolButton& pausePlayButton() const { return *pausePlay; }
    QToolButton& frameFirstButton() const { return *frameFirst; }
    QToolButton& frameBackwardButton() const { return *frameBackward; }
    QToolButton& frameForwardButton() const { return *frameForward; }
    QToolButton& frameLastButton() const { return *frameLast; }
    QLabel& timeTextField() const { return *timeText; }
    QLabel& infoTextField() const { return *infoText; }
    CircularButton& previewView() const { return *previewButton; }

private:
    VideoPreviewEditorView* editor;
    VideoPreviewSliderView* slider;
    PlayerToolbarView* bar;
    QToolButton* pausePlay;
    QToolButton* frameFirst;
    QToolButton* frameBackward;
    QToolButton* frameForward;
    QToolButton* frameLast;
    QLabel* timeText;
    QLabel* infoText;
    CircularButton* previewButton;
};

} // namespace vellora
