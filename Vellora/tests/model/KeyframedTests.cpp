/*
 * Checks how per-frame filter settings are stored, interpolated, edited and encoded. A keyframed
 * value keeps a sorted map from frame index to filter, and a frame between two entries gets a
 * linear blend of its neighbours. Hidden entries stay in the map but are skipped by the visible
 * lookups, so many cases compare the two views of the same data. The later tests cover the picture
 * window a motion filter cuts out and the color adjustment that gathers several keyframed filters
 * into one set of indexes.
 */
#include "Vellora/model/ColorAdjustment.h"
#include "Vellora/model/Keyframed.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"

#include <gtest/gtest.h>

using namespace vellora;

namespace {

ExposureAdjustFilter exposure(double ev, bool hidden = false)
{
    ExposureAdjustFilter filter;
    filter.ev = ev;
    filter.isHidden = hidden;
    return filter;
}

// The entries may be given in any order, because the map sorts them by frame index.
Keyframed<ExposureAdjustFilter> keyframes(std::initializer_list<std::pair<const std::int64_t, ExposureAdjustFilter>> entries)
{
    Keyframed<ExposureAdjustFilter> keyframed;
    keyframed.filters = entries;
    return keyframed;
}

// Reduces a filter to its exposure value, so that an absent filter and a present one can be
// compared as plain optionals.
std::optional<double> evOf(const std::optional<ExposureAdjustFilter>& filter)
{
    return filter ? std::optional<double>(filter->ev) : std::nullopt;
}

} // namespace

TEST(KeyframedTest, InterpolationBetweenAndOutsideKeyframes)
{
    // Each row holds two expectations for one index: visibleIsKey and visible skip hidden
    // keyframes, while isKey and shown count every stored one.
    struct Case {
        const char* what;
        Keyframed<ExposureAdjustFilter> keyframed;
        std::int64_t index;
        bool visibleIsKey;
        std::optional<double> visible;
        bool isKey;
        std::optional<double> shown;
    };
    // In "after a hidden one", frame 7 has two answers. Visible interpolation blends frames 0 and
    // 10: 2 * 7/10 = 1.4. Plain interpolation starts from the hidden keyframe at 5: 9 + (2 - 9) *
    // 2/5 = 6.2. Outside the outermost keyframes the nearest value is held, not extrapolated.
    const Case cases[] = {
        {"empty", {}, 4, false, std::nullopt, false, std::nullopt},
        {"on a single keyframe", keyframes({{10, exposure(3)}}), 10, true, 3, true, 3},
        {"before a single keyframe", keyframes({{10, exposure(3)}}), 3, false, 3, false, 3},
        {"after a single keyframe", keyframes({{10, exposure(3)}}), 25, false, 3, false, 3},
        {"between two", keyframes({{0, exposure(0)}, {10, exposure(2)}}), 5, false, 1, false, 1},
        {"on the second", keyframes({{0, exposure(0)}, {10, exposure(2)}}), 10, true, 2, true, 2},
        {"on a hidden one", keyframes({{0, exposure(0)}, {5, exposure(9, true)}, {10, exposure(2)}}), 5, false, 1, true, 9},
        {"after a hidden one", keyframes({{0, exposure(0)}, {5, exposure(9, true)}, {10, exposure(2)}}), 7, false, 1.4, false, 6.2},
        {"only hidden ones", keyframes({{5, exposure(9, true)}}), 7, false, std::nullopt, false, 9},
    };
    for (const auto& c : cases) {
        const auto visible = c.keyframed.visibleInterpolate(c.index);
        EXPECT_EQ(visible.isKey, c.visibleIsKey) << c.what;
        EXPECT_EQ(evOf(visible.filter).has_value(), c.visible.has_value()) << c.what;
        // A mismatch in presence is already reported above; this guard only keeps an empty
        // optional from being dereferenced.
        if (visible.filter && c.visible) {
            EXPECT_DOUBLE_EQ(visible.filter->ev, *c.visible) << c.what;
            // An interpolated visible filter must not come back marked hidden, even when a hidden
            // keyframe sits on the very index asked for.
            EXPECT_FALSE(visible.filter->isHidden) << c.what;
        }
        const auto shown = c.keyframed.interpolate(c.index);
        EXPECT_EQ(shown.isKey, c.isKey) << c.what;
        EXPECT_EQ(evOf(shown.filter).has_value(), c.shown.has_value()) << c.what;
        if (shown.filter && c.shown) {
            EXPECT_DOUBLE_EQ(shown.filter->ev, *c.shown) << c.what;
        }
    }
}

TEST(KeyframedTest, InterpolationKeepsKeysOnlyTheNextKeyframeHolds)
{
    Keyframed<ColorControlsFilter> keyframed;
    // Only contrast is given, so the other two controls take their neutral values: 0 for
    // brightness and 1 for saturation.
    keyframed.filters[0] = ColorControlsFilter::fromKeyframedValues(std::map<ColorControlsFilter::CodingKeys, double>{{ColorControlsFilter::CodingKeys::contrast, 1.5}});
    EXPECT_EQ(keyframed.filters[0].brightness, 0);
    EXPECT_EQ(keyframed.filters[0].saturation, 1);
    // Indexing the map creates the keyframe at 4 with default controls before contrast is written.
    keyframed.filters[4].contrast = 2.5;
    keyframed.filters[4].brightness = 1;
    const auto middle = *keyframed.visibleInterpolate(2).filter;
    // Frame 2 is halfway between the keyframes: contrast is (1.5 + 2.5) / 2 = 2. Brightness was
    // named only by the later keyframe, yet it still blends from its default, (0 + 1) / 2 = 0.5.
    EXPECT_DOUBLE_EQ(middle.contrast, 2);
    EXPECT_DOUBLE_EQ(middle.brightness, 0.5);
}

TEST(KeyframedTest, NeighboursTogglingAndTrimming)
{
    auto keyframed = keyframes({{4, exposure(1)}, {10, exposure(2, true)}, {12, exposure(3)}});
    // Neighbour lookups are strict: asked from a keyframe's own index, they step past it to the
    // one before or after.
    EXPECT_EQ(keyframed.previousKey(10)->index, 4);
    EXPECT_EQ(keyframed.nextKey(10)->index, 12);
    EXPECT_EQ(keyframed.previousKey(4), std::nullopt);
    // The hidden keyframe at 10 is passed over here, while previousKeyIndex below still finds it.
    EXPECT_EQ(keyframed.nextVisibleKey(5)->index, 12);
    EXPECT_EQ(keyframed.previousKeyIndex(11), 10);
    EXPECT_EQ(keyframed.nextKeyIndex(12), std::nullopt);

    auto pair = keyframes({{0, exposure(0)}, {10, exposure(2)}});
    // Toggling an empty frame stores the value interpolated there, 2 * 5/10 = 1, so adding a
    // keyframe does not change the picture. Toggling again removes it.
    pair.toggleKey(5);
    ASSERT_TRUE(pair.isKey(5));
    EXPECT_DOUBLE_EQ(pair.filters.at(5).ev, 1);
    EXPECT_FALSE(pair.filters.at(5).isHidden);
    pair.toggleKey(5);
    EXPECT_FALSE(pair.isKey(5));
    // A hidden keyframe counts as stored, for the toggle as for setKey.
    pair.filters[6] = exposure(7, true);
    pair.setKey(true, 6);
    EXPECT_TRUE(pair.isKey(6));
    pair.toggleKey(6);
    EXPECT_FALSE(pair.isKey(6));

    Keyframed<ExposureAdjustFilter> empty;
    // With no keyframe to interpolate from, the toggle stores a default filter instead of nothing.
    empty.toggleKey(3);
    EXPECT_EQ(empty.filters.at(3), ExposureAdjustFilter());

    auto trimmed = keyframes({{-1, exposure(0)}, {0, exposure(0)}, {4, exposure(0)}, {5, exposure(0)}});
    // The range is half open: 0 is kept, the end 5 is dropped along with -1.
    trimmed.constraintKey(0, 5);
    EXPECT_EQ(trimmed.filters.size(), 2u);
    EXPECT_TRUE(trimmed.isKey(0));
    EXPECT_TRUE(trimmed.isKey(4));
}

TEST(KeyframedTest, PanelButtonsChangeOnlyStoredKeyframes)
{
    auto keyframed = keyframes({{2, exposure(1, true)}, {5, exposure(3)}});
    EXPECT_TRUE(keyframed.canShowFilter(2));
    EXPECT_FALSE(keyframed.canHideFilter(2));
    // Restoring puts the default filter in place of the stored one, which also makes the hidden
    // keyframe visible again.
    keyframed.restoreFilter(2);
    EXPECT_EQ(keyframed.filters.at(2), ExposureAdjustFilter());

    // None of the next calls may alter the map. Frame 5 is already visible, and frame 7 has no
    // keyframe, so a careless map lookup by index would show up here as an inserted entry.
    const auto before = keyframed;
    keyframed.showFilter(5);
    keyframed.restoreFilter(7);
    keyframed.hideFilter(7);
    keyframed.showFilter(7);
    keyframed.showHideFilter(7);
    EXPECT_EQ(keyframed, before);

    keyframed.showHideFilter(5);
    EXPECT_TRUE(keyframed.filters.at(5).isHidden);
    EXPECT_NE(keyframed, before);
    keyframed.showHideFilter(5);
    EXPECT_EQ(keyframed, before);
}

TEST(KeyframedTest, CodingMakesKeyframesVisible)
{
    const auto keyframed = keyframes({{12, exposure(1, true)}, {3, exposure(2)}, {7, exposure(3)}});
    const QByteArray text = corvane::JSONEncoder().encode(keyframed);
    // Keys are written in numeric order, so "12" comes after "7", which sorting as text would not
    // give. The hidden flag is not written, and this is why the decoded value differs from the
    // encoded one.
    EXPECT_EQ(text, QByteArray(R"({"filters":{"3":{"ev":2.0},"7":{"ev":3.0},"12":{"ev":1.0}}})"));
    const auto decoded = corvane::JSONDecoder().decode<Keyframed<ExposureAdjustFilter>>(text);
    EXPECT_FALSE(decoded.filters.at(12).isHidden);
    EXPECT_NE(decoded, keyframed);
    EXPECT_EQ(decoded.filters.at(7).ev, 3);
    // An index key must be a whole number exactly; the trailing space is refused, not trimmed. A
    // missing "filters" member is an error as well.
    EXPECT_THROW(corvane::JSONDecoder().decode<Keyframed<ExposureAdjustFilter>>(QByteArray(R"({"filters":{"3 ":{"ev":2}}})")), corvane::DecodingError);
    EXPECT_THROW(corvane::JSONDecoder().decode<Keyframed<ExposureAdjustFilter>>(QByteArray(R"({"keys":{}})")), corvane::DecodingError);

    const QByteArray colorControls = corvane::JSONEncoder().encode(ColorControlsFilter());
    EXPECT_EQ(colorControls, QByteArray(R"({"brightness":0.0,"contrast":1.0,"saturation":1.0})"));
    EXPECT_EQ(corvane::JSONEncoder().encode(MotionFilter()), QByteArray(R"({"zoom":1.0,"shiftX":0.0,"shiftY":0.0})"));
}

TEST(KeyframedTest, MotionWindow)
{
    struct Case {
        double zoom, shiftX, shiftY;
        platform::Rect extent;
        platform::Rect window;
    };
    // With zoom 0.5 the window is 50 by 40, leaving 50 by 40 to move in. A shift of 0 centers it
    // at 25, 20, a shift of 1 takes it to the low edge at 0, and -1 to the high edge at 50. With
    // zoom 1 no room is left, so the shifts have no effect. An extent that starts at 10, 10
    // offsets the result: 10 + 25 = 35.
    const Case cases[] = {
        {1, 0.7, -0.3, {0, 0, 100, 80}, {0, 0, 100, 80}},
        {0.5, 0, 0, {0, 0, 100, 80}, {25, 20, 50, 40}},
        {0.5, 1, 0, {0, 0, 100, 80}, {0, 20, 50, 40}},
        {0.5, -1, 0, {0, 0, 100, 80}, {50, 20, 50, 40}},
        {0.5, 0, 1, {0, 0, 100, 80}, {25, 0, 50, 40}},
        {0.5, 0, 0, {10, 10, 100, 80}, {35, 30, 50, 40}},
        {2, 0, 0, {0, 0, 100, 80}, {50, 40, 200, 160}},
    };
    for (const auto& c : cases) {
        MotionFilter motion;
        motion.zoom = c.zoom;
        motion.shiftX = c.shiftX;
        motion.shiftY = c.shiftY;
        EXPECT_EQ(motion.windowRectangle(c.extent), c.window) << c.zoom << " " << c.shiftX << " " << c.shiftY;
    }
}

TEST(KeyframedTest, ColorAdjustmentKeyframeIndexes)
{
    ColorAdjustment adjustment;
    adjustment.motion.filters[2] = MotionFilter();
    // Writing through the index creates the keyframe, and although it is hidden it still counts
    // among the indexes.
    adjustment.hueAdjust.filters[7].isHidden = true;
    adjustment.temperature.filters[9] = TemperatureFilter();
    EXPECT_EQ(adjustment.keyframeIndexes(), (std::set<std::int64_t>{2, 7, 9}));
    EXPECT_EQ(adjustment.previousKeyframeIndex(7), 2);
    EXPECT_EQ(adjustment.nextKeyframeIndex(7), 9);
    EXPECT_EQ(adjustment.nextKeyframeIndex(9), std::nullopt);
    EXPECT_EQ(ColorAdjustment().previousKeyframeIndex(3), std::nullopt);
    // The end is exclusive, and the trim reaches every filter: only the motion keyframe at 2 lies
    // in 0 to 3.
    adjustment.constraintKeyframes(0, 3);
    EXPECT_EQ(adjustment.keyframeIndexes(), (std::set<std::int64_t>{2}));

    const QByteArray empty = corvane::JSONEncoder().encode(ColorAdjustment());
    // Filters without keyframes are still written, each as an empty map in this fixed order.
    EXPECT_EQ(empty, QByteArray(R"({"motion":{"filters":{}},"noise_reduction":{"filters":{}},"color_controls":{"filters":{}},)"
                                R"("light_adjust":{"filters":{}},"exposure_adjust":{"filters":{}},"gamma_adjust":{"filters":{}},)"
                                R"("hue_adjust":{"filters":{}},"temperature":{"filters":{}},"sepia_tone":{"filters":{}}})"));
    // Decoding is more lenient than encoding: filters absent from the object are left without
    // keyframes, but the top level has to be an object.
    const auto onlyMotion = corvane::JSONDecoder().decode<ColorAdjustment>(QByteArray(R"({"motion":{"filters":{"4":{"zoom":0.5,"shiftX":0,"shiftY":0}}}})"));
    EXPECT_EQ(onlyMotion.keyframeIndexes(), (std::set<std::int64_t>{4}));
    EXPECT_THROW(corvane::JSONDecoder().decode<ColorAdjustment>(QByteArray("[]")), corvane::DecodingError);
}
