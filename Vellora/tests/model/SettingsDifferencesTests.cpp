/*
 * Checks how the settings records report what changed between two values. diff names the changed
 * members and stepDiff the rendering steps that the change makes stale; the tests alter one value,
 * ask for both against an unaltered one, and see that equality agrees. Static assertions fix at
 * compile time which abilities each record type has. Further tests cover the codecs of the video
 * containers and tie std::hash to equality, so that values which compare equal hash alike however
 * they were built.
 */
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/KeyValueEntryProvider.h"
#include "Vellora/model/PropertyDifferenciable.h"
#include "Vellora/model/RenderingDifferenciable.h"
#include "Vellora/model/RestorableData.h"
#include "Vellora/model/TimelapseExport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace vellora;
using Keys = TimelapseEdition::CodingKeys;

// The settings records and the abilities each one has.
template <typename Record>
constexpr bool isSettingsRecord = PropertyDifferenciable<Record> && RenderingDifferenciable<Record> && RestorableData<Record>
                                  && KeyValueEntryProvider<Record>;
// Checked by the compiler, so a record that loses one of the four abilities stops the build and
// not just a test.
static_assert(isSettingsRecord<ImageTransform> && isSettingsRecord<ColorAdjustment> && isSettingsRecord<ImageDeflickering>
              && isSettingsRecord<ImageBlending> && isSettingsRecord<ContentEncoding> && isSettingsRecord<MetadataInfo>
              && isSettingsRecord<TimelapseExport>);
// The edition is asserted separately and without PropertyDifferenciable; the individual filters
// have requirements of their own.
static_assert(RenderingDifferenciable<TimelapseEdition> && RestorableData<TimelapseEdition> && KeyValueEntryProvider<TimelapseEdition>);
static_assert(KeyframedFilter<MotionFilter> && KeyframedFilter<TemperatureFilter> && KeyValueEntryProvider<SepiaToneFilter>);

TEST(SettingsDifferencesTest, EditionDifferencesAndStaleSteps)
{
    // change is applied to a copy of the base edition; keys is then what diff should return and
    // steps what stepDiff should return.
    struct Case {
        const char* what;
        std::function<void(TimelapseEdition&)> change;
        std::set<Keys> keys;
        RenderingSteps steps;
    };
    // The two answers are independent. A new title is a difference but makes no step stale. The
    // table type appears in neither answer, so an edition that differs only there still equals the
    // base. A region covering the whole frame does count as a change from having no region,
    // although it cuts nothing off.
    const Case cases[] = {
        {"nothing", [](TimelapseEdition&) {}, {}, {}},
        {"fps only", [](TimelapseEdition& e) { e.contentEncoding.fps = 29.97; }, {Keys::contentEncoding}, RenderingSteps::contentEncoding()},
        {"the table type", [](TimelapseEdition& e) { e.contentEncoding.tableType = ContentEncoding::TableType::csv; }, {}, {}},
        {"metadata only", [](TimelapseEdition& e) { e.metadataInfo.title = QStringLiteral("t"); }, {Keys::metadataInfo}, {}},
        {"a crop ratio without a region", [](TimelapseEdition& e) { e.imageTransform.cropRatio = ImageTransform::CropRatio::square; },
         {Keys::imageTransform}, RenderingSteps::imageCrop()},
        {"a region of the whole frame", [](TimelapseEdition& e) { e.imageTransform.cropRegion = platform::Rect{0, 0, 1, 1}; },
         {Keys::imageTransform}, RenderingSteps::imageCrop()},
        {"a flip and a crop",
         [](TimelapseEdition& e) {
             e.imageTransform.flip = ImageTransform::Flip::vertical;
             e.imageTransform.cropRegion = platform::Rect{0, 0, 1, 1};
         },
         {Keys::imageTransform}, RenderingSteps::imageOrientation() | RenderingSteps::imageCrop()},
        {"a hidden keyframe shown", [](TimelapseEdition& e) { e.colorAdjustment.sepiaTone.showFilter(2); }, {Keys::colorAdjustment},
         RenderingSteps::colorAdjustments()},
        {"the deflickering region", [](TimelapseEdition& e) { e.imageDeflickering.region = platform::Rect{0, 0, 1, 1}; },
         {Keys::imageDeflickering}, RenderingSteps::contentEncoding()},
        {"the blending window", [](TimelapseEdition& e) { e.imageBlending.window = 3; }, {Keys::imageBlending}, RenderingSteps::contentEncoding()},
    };
    TimelapseEdition base{TimelapseEdition::WithoutLastUsedValues()};
    // Keyframe 2 has to exist hidden in the base, or showing it would have nothing to change.
    base.colorAdjustment.sepiaTone.filters[2].isHidden = true;
    for (const auto& [what, change, keys, steps] : cases) {
        TimelapseEdition changed = base;
        change(changed);
        EXPECT_EQ(changed.diff(base), keys) << what;
        EXPECT_EQ(changed.stepDiff(base), steps) << what;
        // Ties equality to diff: two editions are equal exactly when no key is reported, so a
        // member left out of diff must be left out of the comparison as well.
        EXPECT_EQ(changed == base, keys.empty()) << what;
    }
}

TEST(SettingsDifferencesTest, PartsListTheirOwnKeys)
{
    ContentEncoding encoding;
    encoding.fps = 29.97;
    // Asked directly, the record names the member, fps; the edition reports the same change as
    // contentEncoding as a whole.
    EXPECT_EQ(encoding.diff(ContentEncoding()), std::set<ContentEncoding::CodingKeys>{ContentEncoding::CodingKeys::fps});
    EXPECT_EQ(encoding.stepDiff(ContentEncoding()), RenderingSteps::contentEncoding());

    ImageDeflickering deflickering;
    deflickering.region = platform::Rect{0, 0, 1, 1};
    EXPECT_EQ(deflickering.diff(ImageDeflickering()), std::set<ImageDeflickering::CodingKeys>{ImageDeflickering::CodingKeys::region});

    // Equal values hash alike, a flipped rectangle included.
    ImageDeflickering flipped = deflickering;
    // Starting at 1,1 and running back by 1 on both axes covers the same area as 0,0,1,1. Equality
    // sees through the sign, so the hash has to do so too.
    flipped.region = platform::Rect{1, 1, -1, -1};
    EXPECT_EQ(flipped, deflickering);
    EXPECT_EQ(std::hash<ImageDeflickering>{}(flipped), std::hash<ImageDeflickering>{}(deflickering));
    // std::hash does not promise different results for different values; this asks it of one
    // particular pair.
    EXPECT_NE(std::hash<ImageBlending>{}(ImageBlending{ImageBlending::Method::average, 2}), std::hash<ImageBlending>{}(ImageBlending()));

    ColorAdjustment adjustment;
    adjustment.sepiaTone.filters[1].intensity = 0.5;
    EXPECT_EQ(adjustment.diff(ColorAdjustment()), std::set<ColorAdjustment::CodingKeys>{ColorAdjustment::CodingKeys::sepiaTone});

    // An absent name and a blank one differ; nothing in the export settings is rendered.
    TimelapseExport blank;
    // Three spaces are a name, not the lack of one: they are not trimmed away before comparing.
    blank.filename = QStringLiteral("   ");
    EXPECT_EQ(blank.diff(TimelapseExport()), std::set<TimelapseExport::CodingKeys>{TimelapseExport::CodingKeys::filename});
    EXPECT_TRUE(blank.stepDiff(TimelapseExport()).isEmpty());
}

TEST(SettingsDifferencesTest, ContainersAcceptTheirCodecs)
{
    using VideoType = ContentEncoding::VideoType;
    const auto mp4 = VideoType(VideoType::mp4).supportedCodecs();
    // The counts are exact, so supporting another codec in mp4 or mov means updating them here.
    ASSERT_EQ(mp4.size(), 4u);
    for (const auto codec : mp4)
        EXPECT_FALSE(codec.isProRes()) << codec.rawText();
    EXPECT_EQ(VideoType(VideoType::mov).supportedCodecs().size(), 9u);
    EXPECT_EQ(ContentEncoding::VideoCodec(ContentEncoding::VideoCodec::hevcWithAlpha).title(), QStringLiteral("HEVC (alpha)"));
    EXPECT_EQ(ContentEncoding::ImageType(ContentEncoding::ImageType::heic).title(), QStringLiteral("HEIF"));
    EXPECT_EQ(VideoType(VideoType::m4v).fileType(), platform::FileType::appleM4V);
}

TEST(SettingsHashTest, EqualValuesHashAlike)
{
    // Filter records: values as compared (0 and -0 are equal), the hidden flag counts.
    MotionFilter still;
    still.shiftX = 0.0;
    MotionFilter negativeZero = still;
    // 0.0 and -0.0 compare equal but have different bits, so hashing the raw bits would give equal
    // filters different hashes.
    negativeZero.shiftX = -0.0;
    ASSERT_EQ(still, negativeZero);
    EXPECT_EQ(std::hash<MotionFilter>{}(still), std::hash<MotionFilter>{}(negativeZero));
    MotionFilter hidden = still;
    hidden.isHidden = true;
    ASSERT_NE(still, hidden);
    EXPECT_NE(std::hash<MotionFilter>{}(still), std::hash<MotionFilter>{}(hidden));

    // Keyframed values: the same keyframes, whatever order they were set in.
    Keyframed<MotionFilter> forward;
    forward.filters[1] = still;
    forward.filters[4] = hidden;
    // Filled in the opposite order and with the negative zero at keyframe 1, so neither the order
    // of insertion nor the sign of a zero may reach the hash.
    Keyframed<MotionFilter> backward;
    backward.filters[4] = hidden;
    backward.filters[1] = negativeZero;
    ASSERT_EQ(forward, backward);
    EXPECT_EQ(std::hash<Keyframed<MotionFilter>>{}(forward), std::hash<Keyframed<MotionFilter>>{}(backward));
    // Showing keyframe 4 again is the only real difference between the two, and it must change the
    // hash.
    backward.filters[4].isHidden = false;
    EXPECT_NE(std::hash<Keyframed<MotionFilter>>{}(forward), std::hash<Keyframed<MotionFilter>>{}(backward));

    // Resolutions: a custom 1280 x 720 is not the 720p preset.
    using Resolution = ContentEncoding::Resolution;
    const std::hash<Resolution> resolutionHash;
    // The spaces in the text are gone once it is parsed, so both sides hold the same two numbers.
    EXPECT_EQ(resolutionHash(Resolution::custom(1280, 720)), resolutionHash(*Resolution::fromRawValue(QStringLiteral("1280 x 720"))));
    EXPECT_NE(resolutionHash(Resolution::custom(1280, 720)), resolutionHash(Resolution::Preset::preset720p));
    // The same numbers swapped: the hash must take account of which is the width and which the
    // height.
    EXPECT_NE(resolutionHash(Resolution::custom(1280, 720)), resolutionHash(Resolution::custom(720, 1280)));
    EXPECT_EQ(resolutionHash(Resolution::Preset::preset4K), resolutionHash(Resolution::Preset::preset4K));
}
