#pragma once

#include "Vellora/app/views/adjustments/AdjustmentReadoutKind.h"

#include <optional>

namespace vellora {

// One value of a filter record as a panel shows it: the slider's role in the
// control names, the record member it edits, the row's title key, the
// slider's range and tick marks (none: the slider has none), and the read-out
// beside it. Where the filter has no keyframe the slider shows the record's
// default value, which restoring a keyframe writes too.
template <typename Filter>
struct AdjustmentSliderRow {
    const char* role;
    double Filter::*member;
    const char* titleKey;
    double minimum;
    double maximum;
    std::optional<int> tickMarks;
    AdjustmentReadoutKind readout;
};

} // namespace vellora
