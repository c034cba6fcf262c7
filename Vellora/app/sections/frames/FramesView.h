#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vellora {

class FrameSetView;

// The frames section's widgets: the area of the list or grid, and a sidebar
// with the previewed frame as a stack of cards, the number of frames, the
// previewed frame's size and the continue button.
class FramesView : public QWidget {
    Q_OBJECT

public:
    explicit FramesView(QProgressBar& progressIndicator, QWidget* parent = nullptr);

    // Holds the list or the grid; two while one fades into the other.
    QWidget* contentContainerView() const { return contentContainer; }
    QWidget* sidebarView() const { return sidebar; }
    FrameSetView* frameSetView() const { return frameSet; }
    QLabel* frameCountTextField() const { return frameCount; }
    QLabel* resolutionTextField() const { return resolution; }
    QPushButton* continueButton() const { return continueToNext; }

    // Places a display's view over the whole content area.
    void addContentView(QWidget* view);

private:
    QWidget* contentContainer;
    QWidget* sidebar;
    FrameSetView* frameSet;
    QLabel* frameCount;
    QLabel* resolution;
    QPushButton* continueToNext;
};

} // namespace vellora
