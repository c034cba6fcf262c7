#pragma once

#include <QtWidgets/QWidget>

class QMouseEvent;

namespace vellora {

// A dial: a 270-degree arc, open at the bottom, that shows a value between a
// minimum and a maximum as a gradient-filled part of the arc with a round knob
// at its end. Every press, drag step and release anywhere in the control sets
// the value from the pointer's direction (rounded to a whole number) and
// emits actionTriggered(); a disabled dial ignores the mouse and draws at half
// opacity. Angles are taken from the positive x axis towards the positive y
// axis (y down), so they grow clockwise: the track runs from 3π/4 (lower left)
// through 3π/2 (top) to 9π/4 (lower right).
class CircularProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit CircularProgressBar(QWidget* parent = nullptr);

    double value() const { return privateValue; }
    double minValue() const { return privateMinValue; }
    double maxValue() const { return privateMaxValue; }
    // The thickness of the arc and the diameter of the knob.
    double arcWidth() const { return privateArcWidth; }
    // Each redraws; none limits or emits.
    void setValue(double value);
    void setMinValue(double value);
    void setMaxValue(double value);
    void setArcWidth(double width);

    // (value - min) / (max - min), limited to 0 through 1.
    double progress() const;

    // Sets the value from the pointer's direction at `location` (in the
    // control), rounded to a whole number when asked, then emits
    // actionTriggered(). Nothing while disabled.
    void updateValue(const QPointF& location, bool rounded);

    QSize sizeHint() const override { return {200, 200}; }

Q_SIGNALS:
    // The user set the value.
    void actionTriggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double privateValue = 1;
    double privateMinValue = 0;
    double privateMaxValue = 1;
    double privateArcWidth = 30;
};

} // namespace vellora
