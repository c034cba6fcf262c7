/*
 * Defines a filter record of two real values whose field table lets the KeyframedFilterRecord base
 * code, compare, hash and list them.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// Highlights and shadows.
struct LightAdjustFilter : KeyframedFilterRecord<LightAdjustFilter> {
    struct CodingKeyCases {
        enum Case { highlights, shadows };
        static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{highlights, "highlights"}, {shadows, "shadows"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // Kept when a keyframe map lacks the key: fromKeyframedValues on a map holding only shadows
    // 0.3 gives highlights 1 and shadows 0.3.
    double highlights = 1;
    double shadows = 0;

    static constexpr const char* headlineKey = "ProfileHeaderLightAdjust";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    // A value left out here would be skipped by keyframedValues and by equality.
    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::highlights), &LightAdjustFilter::highlights).listedAs("ProfileKeyHighlights"),
            field(CodingKeys(CodingKeys::shadows), &LightAdjustFilter::shadows).listedAs("ProfileKeyShadows"),
        };
    }
};

} // namespace vellora
