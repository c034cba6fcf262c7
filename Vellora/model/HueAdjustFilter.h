/*
 * Describes a hue change as a record with a single angle, and names the key it is coded under and
 * the labels it is listed with. The struct is its own base's template argument, so
 * KeyframedFilterRecord can use these static members directly.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// A turn of the hue, in radians.
struct HueAdjustFilter : KeyframedFilterRecord<HueAdjustFilter> {
    struct CodingKeyCases {
        enum Case { angle };
        static constexpr std::array<platform::RawValueCase<Case>, 1> rawValues{{{angle, "angle"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // Zero leaves the hue alone. A quarter turn is about 1.571 and a full turn about 6.283, which
    // brings the hue back to where it began.
    double angle = 0;

    static constexpr const char* headlineKey = "ProfileHeaderHueAdjust";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::angle), &HueAdjustFilter::angle).listedAs("ProfileKeyAngle"),
        };
    }
};

} // namespace vellora
