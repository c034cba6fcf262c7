#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/ValueLimits.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <cmath>
#include <tuple>

namespace vellora {

// Zoom and pan: a window of `zoom` times the frame's width and height, placed
// in the free margin by the shifts (0 centres it; shiftX 1 is the left edge,
// -1 the right; shiftY 1 the bottom, -1 the top, y growing upwards). The
// window is clipped to the frame and keeps its place in the frame's
// coordinates. Its coding keys are the camel-case words "zoom", "shiftX" and
// "shiftY", as stored files have them.
struct MotionFilter : KeyframedFilterRecord<MotionFilter> {
    struct CodingKeyCases {
        enum Case { zoom, shiftX, shiftY };
        static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{zoom, "zoom"}, {shiftX, "shiftX"}, {shiftY, "shiftY"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    double zoom = 1;
    double shiftX = 0;
    double shiftY = 0;

    static constexpr const char* headlineKey = "ProfileHeaderMotion";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::percent;

    // The window in an image of this extent (not yet clipped to it).
    platform::Rect windowRectangle(const platform::Rect& extent) const
    {
        const double width = extent.width() * zoom;
        const double height = extent.height() * zoom;
        const double marginX = std::abs(extent.width() - width) * 0.5;
        const double marginY = std::abs(extent.height() - height) * 0.5;
        return {extent.origin.x + (1 - shiftX) * marginX, extent.origin.y + (1 - shiftY) * marginY, width, height};
    }

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::zoom), &MotionFilter::zoom)
                .limitedTo(platform::ValueLimits::zoom).listedAs("ProfileKeyZoom"),
            field(CodingKeys(CodingKeys::shiftX), &MotionFilter::shiftX).listedAs("ProfileKeyShiftX"),
            field(CodingKeys(CodingKeys::shiftY), &MotionFilter::shiftY).listedAs("ProfileKeyShiftY"),
        };
    }
};

} // namespace vellora
