/*
 * Describes one color filter as a record: its values, their coded keys and the labels of their
 * rows. The type passes itself to its base as a template argument, so the base can reach the
 * static members here without virtual calls.
 */
#pragma once

#include "Vellora/model/KeyframedFilterRecord.h"

#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <tuple>

namespace vellora {

// Brightness, contrast and saturation.
struct ColorControlsFilter : KeyframedFilterRecord<ColorControlsFilter> {
    struct CodingKeyCases {
        enum Case { brightness, contrast, saturation };
        // Coded keys: a changed string no longer matches records written with the old one.
        static constexpr std::array<platform::RawValueCase<Case>, 3> rawValues{{{brightness, "brightness"}, {contrast, "contrast"}, {saturation, "saturation"}}};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };

    double brightness = 0;
    double contrast = 1;
    double saturation = 1;

    static constexpr const char* headlineKey = "ProfileHeaderColorControls";
    static constexpr FilterRowFormat rowFormat = FilterRowFormat::decimal;

    static auto fields()
    {
        using corvane::field;
        // Each entry ties a coded key to its member, and listedAs() gives the separate label of
        // its row.
        return std::tuple{
            field(CodingKeys(CodingKeys::brightness), &ColorControlsFilter::brightness).listedAs("ProfileKeyBrightness"),
            field(CodingKeys(CodingKeys::contrast), &ColorControlsFilter::contrast).listedAs("ProfileKeyContrast"),
            field(CodingKeys(CodingKeys::saturation), &ColorControlsFilter::saturation).listedAs("ProfileKeySaturation"),
        };
    }
};

} // namespace vellora
