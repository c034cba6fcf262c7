#pragma once

#include "Vellora/model/ColorControlsFilter.h"
#include "Vellora/model/ExposureAdjustFilter.h"
#include "Vellora/model/GammaAdjustFilter.h"
#include "Vellora/model/HueAdjustFilter.h"
#include "Vellora/model/Keyframed.h"
#include "Vellora/model/LightAdjustFilter.h"
#include "Vellora/model/MotionFilter.h"
#include "Vellora/model/NoiseReductionFilter.h"
#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/SepiaToneFilter.h"
#include "Vellora/model/TemperatureFilter.h"

#include "Corvane/foundation/coding/RecordFields.h"
#include "Platform/foundation/StringEnumeration.h"

#include <array>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace vellora {

// The nine keyframed adjustments of the edit settings, in the one order of
// the chain, of the rows and of the coded members: motion first, sepia last.
// Decoding is tolerant per filter: a missing, null or malformed one has no
// keyframes and the others still decode.
struct ColorAdjustment {
    struct CodingKeyCases {
        enum Case { motion, noiseReduction, colorControls, lightAdjust, exposureAdjust, gammaAdjust, hueAdjust, temperature, sepiaTone };
        static constexpr std::array<platform::RawValueCase<Case>, 9> rawValues{{
            {motion, "motion"},
            {noiseReduction, "noise_reduction"},
            {colorControls, "color_controls"},
            {lightAdjust, "light_adjust"},
            {exposureAdjust, "exposure_adjust"},
            {gammaAdjust, "gamma_adjust"},
            {hueAdjust, "hue_adjust"},
            {temperature, "temperature"},
            {sepiaTone, "sepia_tone"},
        }};
    };
    class CodingKeys : public platform::StringEnumeration<CodingKeys, CodingKeyCases> {
    public:
        using StringEnumeration::StringEnumeration;
    };
    using Index = std::int64_t;

    Keyframed<MotionFilter> motion;
    Keyframed<NoiseReductionFilter> noiseReduction;
    Keyframed<ColorControlsFilter> colorControls;
    Keyframed<LightAdjustFilter> lightAdjust;
    Keyframed<ExposureAdjustFilter> exposureAdjust;
    Keyframed<GammaAdjustFilter> gammaAdjust;
    Keyframed<HueAdjustFilter> hueAdjust;
    Keyframed<TemperatureFilter> temperature;
    Keyframed<SepiaToneFilter> sepiaTone;

    static auto fields()
    {
        using corvane::field;
        return std::tuple{
            field(CodingKeys(CodingKeys::motion), &ColorAdjustment::motion).tolerant({}),
            field(CodingKeys(CodingKeys::noiseReduction), &ColorAdjustment::noiseReduction).tolerant({}),
            field(CodingKeys(CodingKeys::colorControls), &ColorAdjustment::colorControls).tolerant({}),
            field(CodingKeys(CodingKeys::lightAdjust), &ColorAdjustment::lightAdjust).tolerant({}),
            field(CodingKeys(CodingKeys::exposureAdjust), &ColorAdjustment::exposureAdjust).tolerant({}),
            field(CodingKeys(CodingKeys::gammaAdjust), &ColorAdjustment::gammaAdjust).tolerant({}),
            field(CodingKeys(CodingKeys::hueAdjust), &ColorAdjustment::hueAdjust).tolerant({}),
            field(CodingKeys(CodingKeys::temperature), &ColorAdjustment::temperature).tolerant({}),
            field(CodingKeys(CodingKeys::sepiaTone), &ColorAdjustment::sepiaTone).tolerant({}),
        };
    }

    // Every index holding a keyframe in any filter, hidden ones included.
    std::set<Index> keyframeIndexes() const;
    std::optional<Index> previousKeyframeIndex(Index index) const;
    std::optional<Index> nextKeyframeIndex(Index index) const;
    // Drops the keyframes outside lower..<upper in all nine filters.
    void constraintKeyframes(Index lower, Index upper);

    std::set<CodingKeys> diff(const ColorAdjustment& other) const { return corvane::recordFields::diff(*this, other); }
    RenderingSteps stepDiff(const ColorAdjustment& other) const
    {
        return diff(other).empty() ? RenderingSteps() : RenderingSteps::colorAdjustments();
    }
    friend bool operator==(const ColorAdjustment& left, const ColorAdjustment& right) { return left.diff(right).empty(); }

    // The rows of every keyframe of the nine filters, in chain order.
    std::vector<KeyValueEntry> keyValueEntries() const;

    // The adjustments are never remembered: a new edition starts without keyframes.
    void saveRestorableData() const {}
    void restoreRestorableData() {}

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(*this, encoder); }
    static ColorAdjustment decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, ColorAdjustment()); }

    // Calls `visit(keyframed)` for the nine filters in chain order.
    template <typename Visit>
    void forEachFilter(Visit&& visit) const
    {
        corvane::recordFields::forEach<ColorAdjustment>([&](const auto& field) { visit(this->*field.member); });
    }
    template <typename Visit>
    void forEachFilter(Visit&& visit)
    {
        corvane::recordFields::forEach<ColorAdjustment>([&](const auto& field) { visit(this->*field.member); });
    }
};

} // namespace vellora
