#pragma once

#include "Corvane/controls/TrackingSlider.h"

#include <QtCore/QPointer>

namespace vellora {

// A slider of real values. Qt's sliders count in integers, so the knob moves
// over `positionCount` steps of the range, and that scaling happens here only:
// a value set from the model is kept exactly (and read back exactly), a value
// the user moves to is the step under the knob. Tick marks are spread evenly
// over the range, ends included; a single one stands in the middle.
//
// Tab gives it the keys for good; a drag holds them only until the mouse is
// released, then hands them back to where they were, so that Space and the
// arrows go on driving the player.
class AdjustmentSlider : public corvane::TrackingSlider {
    Q_OBJECT

public:
    static constexpr int positionCount = 10000;

    explicit AdjustmentSlider(QWidget* parent = nullptr);

    void setDoubleRange(double minimum, double maximum);
    double doubleMinimum() const { return rangeMinimum; }
    double doubleMaximum() const { return rangeMaximum; }

    double doubleValue() const { return currentValue; }
    // Moves the knob without sending doubleValueChanged.
    void setDoubleValue(double newValue);

    int tickMarkCount() const { return tickMarks; }
    void setTickMarkCount(int count);

    // Where the value stands in the range: -1 to 1 with 0 in the middle, or 0 to 1.
    double relativePercentValue() const;
    double naturalPercentValue() const;

Q_SIGNALS:
    // The user moved the knob (drag, click or key).
    void doubleValueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void giveKeysBack();
    int positionOf(double value) const;
    double valueAt(int position) const;
    void positionChanged(int position);

    double rangeMinimum = 0;
    double rangeMaximum = 1;
    double currentValue = 0;
    int tickMarks = 0;
    bool isSettingValue = false;
    // Whether the keys are held for the drag only, and who had them before it.
    bool holdsKeysForDrag = false;
    QPointer<QWidget> keysBeforeDrag;
};

} // namespace vellora
