#pragma once

#include "Vellora/model/ImageBlending.h"
#include "Vellora/model/ImageDeflickering.h"

#include <QtWidgets/QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vellora {

class CircularButton;
class LuminanceChartView;

// The blending section's widgets: the luminance chart with its round reading
// button over it in the content area, and in the sidebar the deflickering
// settings (method, passes, window), the blending settings (method, window)
// and the continue button.
class BlendingView : public QWidget {
    Q_OBJECT

public:
    explicit BlendingView(QWidget* parent = nullptr);

    // The methods in the order the pop-ups list them (an item's tag is its place here).
    static std::vector<ImageDeflickering::Method> deflickeringMethods();
    static std::vector<ImageBlending::Method> blendingMethods();

    QComboBox& deflickeringModePopUpButton() const { return *deflickeringMode; }
    QLineEdit& deflickeringPassesTextField() const { return *deflickeringPasses; }
    QLineEdit& deflickeringWindowTextField() const { return *deflickeringWindow; }
    QComboBox& blendingModePopUpButton() const { return *blendingMode; }
    QLineEdit& blendingWindowTextField() const { return *blendingWindow; }
    LuminanceChartView& luminanceChartView() const { return *chart; }
    CircularButton& previewView() const { return *chartButton; }
    QPushButton& continueButton() const { return *continueAction; }

private:
    QComboBox* deflickeringMode;
    QLineEdit* deflickeringPasses;
    QLineEdit* deflickeringWindow;
    QComboBox* blendingMode;
    QLineEdit* blendingWindow;
    LuminanceChartView* chart;
    CircularButton* chartButton;
    QPushButton* continueAction;
};

} // namespace vellora
