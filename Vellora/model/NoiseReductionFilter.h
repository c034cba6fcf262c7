/*
 * Defines a filter record of two real values, both 0 by default, which the KeyframedFilterRecord
 * base reads and rebuilds through the field table.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// Noise reduction and the sharpening that follows it.
struct NoiseReductionFilter : KeyframedFilterRecord<NoiseReductionFilter> {
    struct CodingKeyCases {
        enum Case { noiseLevel, sharpness };
        // The coded key is noise_level, unlike the member's spelling; decoding requires every
        // value, so changing the string would make existing data fail to decode.
        static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{noiseLevel, "noise_level"}, {sharpness, "sharpness"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    double noiseLevel = 0;
    double sharpness = 0;

    static constexpr const char* headlineKey = "ProfileHeaderNoiseReduction";
    // Rows show rounded numbers only: 2.4 is listed as 2, while the record keeps 2.4.
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::wholeNumber;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::noiseLevel), &NoiseReductionFilter::noiseLevel).listedAs("ProfileKeyNoiseLevel"),
            field(CodingKeys(CodingKeys::sharpness), &NoiseReductionFilter::sharpness).listedAs("ProfileKeySharpness"),
        };
    }
};

} // namespace vellora
