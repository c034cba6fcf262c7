#pragma once

#include "Vellora/app/views/common/ValueLabel.h"

namespace vellora {

// The read-out beside a slider: a fraction of the slider's range, shown as a
// percentage ("50%"; relative read-outs carry their sign: "-100%", "+25%").
class AdjustmentReadoutField : public ValueLabel {
    Q_OBJECT

public:
    explicit AdjustmentReadoutField(bool showsSign, QWidget* parent = nullptr);

    double doubleValue() const { return value; }
    void setDoubleValue(double newValue);

private:
    bool showsSign;
    double value = 0;
};

} // namespace vellora
