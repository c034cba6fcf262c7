#pragma once

#include <QtWidgets/QWidget>

namespace vellora {

// The progress of an export as a thick ring that fills with the accent colour
// from the top, anticlockwise, as the fraction done grows. The ring is
// redrawn when its window becomes or stops being the active one, so that the
// accent follows the window's state.
class BigProgressIndicator : public QWidget {
    Q_OBJECT

public:
    // Between the outer edge of the ring and the edge of the widget's square.
    static constexpr double outerInset = 2;
    // Between the inner edge of the ring and the edge of the widget's square.
    static constexpr double innerInset = 40;

    explicit BigProgressIndicator(QWidget* parent = nullptr);

    double progressValue() const { return privateProgressValue; }
    // The fraction done, 0 to 1; redraws.
    void setProgressValue(double value);

    QSize sizeHint() const override { return {240, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double privateProgressValue = 0;
};

} // namespace vellora
