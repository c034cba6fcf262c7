#pragma once

namespace quillory {

// One screen as a report describes it: its size in device-independent pixels
// and its scale factor.
struct ScreenFacts {
    double width = 0;
    double height = 0;
    double scale = 1;
};

} // namespace quillory
