/*
 * Describes an exposure change as a record with a single number, declaring its coding key, default
 * value and list labels. The struct passes itself to KeyframedFilterRecord as the template
 * argument, which lets the base reach these declarations at compile time.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// Exposure, in stops.
struct ExposureAdjustFilter : KeyframedFilterRecord<ExposureAdjustFilter> {
    struct CodingKeyCases {
        enum Case { ev };
        static constexpr std::array<platform::RawValueCase<Case>, 1> rawValues{{{ev, "ev"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // Zero stops changes nothing. A stop is a factor of two in light, so 1 doubles it and -1
    // halves it.
    double ev = 0;

    static constexpr const char* headlineKey = "ProfileHeaderExposureAdjust";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::ev), &ExposureAdjustFilter::ev).listedAs("ProfileKeyEV"),
        };
    }
};

} // namespace vellora
