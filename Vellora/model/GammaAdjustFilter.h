/*
 * Describes a gamma change as a record with a single number, the exponent, together with its
 * coding key and list labels. KeyframedFilterRecord receives the struct as its template argument
 * and can so reach the static members without virtual calls.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// A gamma curve: each value raised to the power.
struct GammaAdjustFilter : KeyframedFilterRecord<GammaAdjustFilter> {
    struct CodingKeyCases {
        enum Case { power };
        static constexpr std::array<platform::RawValueCase<Case>, 1> rawValues{{{power, "power"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // An exponent of 1 leaves values as they are. At 2, a value of 0.5 becomes 0.25; at 0.5, a
    // value of 0.25 becomes 0.5.
    double power = 1;

    static constexpr const char* headlineKey = "ProfileHeaderGammaAdjust";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::power), &GammaAdjustFilter::power).listedAs("ProfileKeyPower"),
        };
    }
};

} // namespace vellora
