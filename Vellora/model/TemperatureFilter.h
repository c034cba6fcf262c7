/*
 * Describes a white point shift as two pairs of temperature and tint, one neutral and one target.
 * The fields() tuple ties each number to its coding key and its listing text for the
 * KeyframedFilterRecord base.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// Temperature and tint, in kelvin: the neutral white point and the one it is moved to.
struct TemperatureFilter : KeyframedFilterRecord<TemperatureFilter> {
    // These strings are the external names of the values, in snake case, and are independent of
    // the member names.
    struct CodingKeyCases {
        enum Case { neutralTemp, neutralTint, targetTemp, targetTint };
        static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{{{neutralTemp, "neutral_temp"}, {neutralTint, "neutral_tint"}, {targetTemp, "target_temp"}, {targetTint, "target_tint"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    // Both pairs start at 6500 and 0, so a default record has its target equal to its neutral
    // point and describes no shift. Change the defaults in pairs to keep that.
    double neutralTemp = 6500;
    double neutralTint = 0;
    double targetTemp = 6500;
    double targetTint = 0;

    static constexpr const char* headlineKey = "ProfileHeaderTemperature";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::wholeNumber;

    static auto fields()
    {
        using corvane::field;
        // Each entry must join matching parts: all four members are doubles, so a key paired with
        // the wrong member would still compile.
        return std::tuple{
            field(CodingKeys(CodingKeys::neutralTemp), &TemperatureFilter::neutralTemp).listedAs("ProfileKeyNeutralTemp"),
            field(CodingKeys(CodingKeys::neutralTint), &TemperatureFilter::neutralTint).listedAs("ProfileKeyNeutralTint"),
            field(CodingKeys(CodingKeys::targetTemp), &TemperatureFilter::targetTemp).listedAs("ProfileKeyTargetTemp"),
            field(CodingKeys(CodingKeys::targetTint), &TemperatureFilter::targetTint).listedAs("ProfileKeyTargetTint"),
        };
    }
};

} // namespace vellora
