/*
 * Describes a sepia filter with one number, its strength, which fields() ties to a coding key and
 * a listing text for the KeyframedFilterRecord base.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// A sepia tint of this strength.
struct SepiaToneFilter : KeyframedFilterRecord<SepiaToneFilter> {
    struct CodingKeyCases {
        enum Case { intensity };
        static constexpr std::array<platform::RawValueCase<Case>, 1> rawValues{{{intensity, "intensity"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    double intensity = 0;

    static constexpr const char* headlineKey = "ProfileHeaderSepiaTone";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    static auto fields()
    {
        using corvane::field;
        // A further value needs a member, a coding key with its raw string, and an entry here that
        // joins the two.
        return std::tuple{
            field(CodingKeys(CodingKeys::intensity), &SepiaToneFilter::intensity).listedAs("ProfileKeyIntensity"),
        };
    }
};

} // namespace vellora
