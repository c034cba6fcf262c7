/*
 * Builds the adjustment panels from one literal table. Each entry names a ColorAdjustment member
 * and lists its sliders, and panel() turns it into a KeyframedAdjustmentPanel for that filter
 * type. The table decides which record members can be edited, over which ranges and in which
 * order, while the panel template holds the keyframe logic the filters share. The panels all get
 * the same frame player and the same parent.
 */
#include "Vellora/app/views/adjustments/AdjustmentPanelTable.h"

#include "Vellora/app/views/adjustments/KeyframedAdjustmentPanel.h"

#include <numbers>

namespace vellora {

namespace {

constexpr auto natural = AdjustmentReadoutKind::natural;
constexpr auto relative = AdjustmentReadoutKind::relative;

// Filter ties an entry together at compile time: the field must be a Keyframed<Filter> member and
// each row must point to a double of that same Filter, so a row pasted under the wrong filter does
// not compile.
template <typename Filter>
AdjustmentPanel* panel(const char* role, const char* titleKey, Keyframed<Filter> ColorAdjustment::*field,
                       std::vector<AdjustmentSliderRow<Filter>> rows, const std::shared_ptr<FramePlayer>& framePlayer, QWidget* parent)
{
    // The Qt parent owns the panel; with a null parent, deleting it would fall to the caller.
    return new KeyframedAdjustmentPanel<Filter>(QString::fromLatin1(role), titleKey, field, std::move(rows), framePlayer, parent);
}

} // namespace

// The order written here is the order the caller gets. Tick mark counts include both ends: zoom's
// 10 marks from 0.1 to 1 stand 0.1 apart, the 11 of a shift from -1 to 1 stand 0.2 apart, and a
// count of 1 marks the middle. A relative read-out is 0 at the middle of the range, so contrast 1
// within 0.5 to 1.5 reads "0%".
std::vector<AdjustmentPanel*> makeAdjustmentPanels(const std::shared_ptr<FramePlayer>& player, QWidget* parent)
{
    using T = TemperatureFilter;
    using M = MotionFilter;
    using N = NoiseReductionFilter;
    using C = ColorControlsFilter;
    using L = LightAdjustFilter;
    using E = ExposureAdjustFilter;
    using G = GammaAdjustFilter;
    using H = HueAdjustFilter;
    using S = SepiaToneFilter;
    // role, member, title, minimum, maximum, tick marks, read-out
    return {
        panel<T>("temperature", "ProfileHeaderTemperature", &ColorAdjustment::temperature, {
            {"neutralTint", &T::neutralTint, "ProfileKeyNeutralTint", -100, 100, std::nullopt, relative},
            {"neutralTemp", &T::neutralTemp, "ProfileKeyNeutralTemp", 0, 13000, std::nullopt, relative},
            {"targetTint", &T::targetTint, "ProfileKeyTargetTint", -100, 100, std::nullopt, relative},
            {"targetTemp", &T::targetTemp, "ProfileKeyTargetTemp", 0, 13000, std::nullopt, relative},
        }, player, parent),
        panel<M>("motion", "ProfileHeaderMotion", &ColorAdjustment::motion, {
            {"zoom", &M::zoom, "ProfileKeyZoom", 0.1, 1, 10, natural},
            {"shiftX", &M::shiftX, "ProfileKeyShiftX", -1, 1, 11, relative},
            {"shiftY", &M::shiftY, "ProfileKeyShiftY", -1, 1, 11, relative},
        }, player, parent),
        panel<N>("noiseReduction", "ProfileHeaderNoiseReduction", &ColorAdjustment::noiseReduction, {
            {"level", &N::noiseLevel, "ProfileKeyNoiseLevel", 0, 10, 0, natural},
            {"sharpness", &N::sharpness, "ProfileKeySharpness", 0, 10, 0, natural},
        }, player, parent),
        panel<C>("colorControls", "ProfileHeaderColorControls", &ColorAdjustment::colorControls, {
            {"brightness", &C::brightness, "ProfileKeyBrightness", -0.5, 0.5, 1, relative},
            {"contrast", &C::contrast, "ProfileKeyContrast", 0.5, 1.5, 1, relative},
            {"saturation", &C::saturation, "ProfileKeySaturation", 0, 1, 1, relative},
        }, player, parent),
        panel<L>("lightAdjust", "ProfileHeaderLightAdjust", &ColorAdjustment::lightAdjust, {
            {"highlight", &L::highlights, "ProfileKeyHighlights", 0, 1, 1, relative},
            {"shadow", &L::shadows, "ProfileKeyShadows", 0, 1, 1, relative},
        }, player, parent),
        panel<E>("exposureAdjust", "ProfileHeaderExposureAdjust", &ColorAdjustment::exposureAdjust, {
            {"ev", &E::ev, "ProfileKeyEV", -1, 1, 1, relative},
        }, player, parent),
        panel<G>("gammaAdjust", "ProfileHeaderGammaAdjust", &ColorAdjustment::gammaAdjust, {
            {"power", &G::power, "ProfileKeyPower", 0, 2, 0, natural},
        }, player, parent),
        panel<H>("hueAdjust", "ProfileHeaderHueAdjust", &ColorAdjustment::hueAdjust, {
            {"angle", &H::angle, "ProfileKeyAngle", -std::numbers::pi, std::numbers::pi, 1, relative},
        }, player, parent),
        panel<S>("sepiaTone", "ProfileHeaderSepiaTone", &ColorAdjustment::sepiaTone, {
            {"intensity", &S::intensity, "ProfileKeyIntensity", 0, 1, 0, natural},
        }, player, parent),
    };
}

} // namespace vellora
