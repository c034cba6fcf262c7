#pragma once

#include "Vellora/app/views/player/PlayerToolbarView.h"

#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace vellora {

class CircularButton;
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
    QToolButton& pausePlayButton() const { return bar->pausePlayButton(); }
    QToolButton& frameFirstButton() const { return bar->frameFirstButton(); }
    QToolButton& frameBackwardButton() const { return bar->frameBackwardButton(); }
    QToolButton& frameForwardButton() const { return bar->frameForwardButton(); }
    QToolButton& frameLastButton() const { return bar->frameLastButton(); }
    QLabel& timeTextField() const { return *timeText; }
    QLabel& infoTextField() const { return *infoText; }
    CircularButton& previewView() const { return *previewButton; }

private:
    VideoPreviewEditorView* editor;
    VideoPreviewSliderView* slider;
    PlayerToolbarView* bar;
    QLabel* timeText;
    QLabel* infoText;
    CircularButton* previewButton;
};

} // namespace vellora
