#pragma once

#include "Vellora/model/ContentEncoding.h"

#include <QtWidgets/QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vellora {

class CircularProgressBar;

// The rate section's widgets: the area that receives the preview player,
// and in the sidebar the frames-per-second dial with the rate written in its
// middle, the rate field, the duration of the output, the choice of frames
// the preview shows and the continue button.
class RateView : public QWidget {
    Q_OBJECT

public:
    explicit RateView(QWidget* parent = nullptr);

    // The ranges in the order the pop-up lists them (an item's tag is its place here).
    static std::vector<ContentEncoding::PreviewRange> previewRanges();

    QWidget& contentContainer() const { return *content; }
    QComboBox& previewRangePopUpButton() const { return *previewRange; }
    QLineEdit& customFPSTextField() const { return *customFPS; }
    QLabel& durationTextField() const { return *duration; }
    QLabel& fpsProgressTextField() const { return *fpsProgress; }
    CircularProgressBar& circularProgressBar() const { return *dial; }
    QPushButton& continueButton() const { return *continueAction; }

private:
    QWidget* content;
    QComboBox* previewRange;
    QLineEdit* customFPS;
    QLabel* duration;
    QLabel* fpsProgress;
    CircularProgressBar* dial;
    QPushButton* continueAction;
};

} // namespace vellora
