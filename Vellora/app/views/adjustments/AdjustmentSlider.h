#pragma once

#include "Corvane/controls/TrackingSlider.h"

namespace vellora {

// A slider of real values. Qt's sliders count in integers, so the knob moves
// over `positionCount` steps of the range, and that scaling happens here only:
// a value set from the model is kept exactly (and read back exactly), a value
// the user moves to is the step under the knob. Tick marks are spread evenly
// over the range, ends included; a single one stands in the middle.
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

private:
    int positionOf(double value) const;
    double valueAt(int position) const;
    void positionChanged(int position);

    double rangeMinimum = 0;
    double rangeMaximum = 1;
    double currentValue = 0;
    int tickMarks = 0;
    bool isSettingValue = false;
};

} // namespace vellora
