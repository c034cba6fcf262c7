/*
 * Checks which settings are remembered between uses, under which keys and in which form. Each test
 * writes through saveRestorableData or straight into the app group's defaults, then restores into
 * a fresh value and compares. Some fields are deliberately left out of the store, so the tests
 * also check that those keep what the receiving value had. All tests share one persistent domain,
 * which has to be cleared around each of them.
 */
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"

#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using namespace vellora;

namespace {

class LastUsedSettingsTest : public testing::Test {
protected:
    // Values left over from an earlier run would otherwise be restored in place of the defaults
    // that the tests expect.
    void SetUp() override { store().removePersistentDomain(platform::UserDefaults::appGroupSuiteName); }
    // The values stored here would be the last used ones of every later test in the process.
    void TearDown() override { store().removePersistentDomain(platform::UserDefaults::appGroupSuiteName); }
    static platform::UserDefaults& store() { return platform::UserDefaults::appGroup(); }
};

} // namespace

TEST_F(LastUsedSettingsTest, EditionPartsRoundTripUnderTheirKeys)
{
    // The tag builds an edition without reading the store, so what is compared later can only come
    // from the explicit save and restore.
    TimelapseEdition edition{TimelapseEdition::WithoutLastUsedValues()};
    edition.imageDeflickering = {ImageDeflickering::Method::luminance, 4, 12, platform::Rect{0, 0, 1, 1}};
    edition.imageBlending = {ImageBlending::Method::average, 3};
    edition.contentEncoding.fps = 24;
    edition.contentEncoding.imageType = ContentEncoding::ImageType::tiff;
    edition.contentEncoding.videoType = ContentEncoding::VideoType::m4v;
    edition.contentEncoding.codecType = ContentEncoding::VideoCodec::proRes422;
    edition.contentEncoding.background = ContentEncoding::Background::transparent;
    edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(1001, 721);
    edition.contentEncoding.aspect = ContentEncoding::Aspect::fit;
    edition.contentEncoding.previewRange = ContentEncoding::PreviewRange::end;
    // The spaces around the author and the line break in the title show that text is stored as
    // typed. The null description is stored as an empty string, and Qt compares the two as equal.
    edition.metadataInfo = {QStringLiteral(" Ann "), QStringLiteral("Dawn\nover the bay"), QString(), QStringLiteral("Vellora")};
    edition.saveRestorableData();

    // The exact keys and stored forms.
    EXPECT_EQ(store().integerForKey("LastImageDeflickeringPasses"), 4);
    EXPECT_EQ(store().integerForKey("LastImageDeflickeringWindow"), 12);
    // The capital L inside "BLending" belongs to the stored key; with another spelling, values
    // that were already saved would no longer be found.
    EXPECT_EQ(store().integerForKey("LastImageBLendingWindow"), 3);
    EXPECT_EQ(store().doubleForKey("LastContentEncodingFPS"), 24);
    // The table type is not set above, so "csv" is the default being saved. A custom resolution is
    // written as width, "x" and height.
    const std::pair<const char*, const char*> strings[] = {
        {"LastContentEncodingTableType", "csv"},     {"LastContentEncodingImageType", "tiff"},    {"LastContentEncodingVideoType", "m4v"},
        {"LastContentEncodingCodecType", "pro_res_422"}, {"LastContentEncodingBackground", "transparent"}, {"LastContentEncodingResolution", "1001x721"},
        {"LastContentEncodingAspect", "fit"},        {"LastContentEncodingPreviewRange", "end"},  {"LastMetadataInfoAuthor", " Ann "},
        {"LastMetadataInfoTitle", "Dawn\nover the bay"}, {"LastMetadataInfoDescription", ""},     {"LastMetadataInfoSoftware", "Vellora"},
    };
    for (const auto& [key, value] : strings)
        EXPECT_EQ(store().stringForKey(key), QString::fromUtf8(value)) << key;

    TimelapseEdition restored{TimelapseEdition::WithoutLastUsedValues()};
    restored.restoreRestorableData();
    EXPECT_EQ(restored.imageDeflickering.passes, 4);
    EXPECT_EQ(restored.imageDeflickering.window, 12);
    // Methods and the region are not remembered.
    EXPECT_EQ(restored.imageDeflickering.method, ImageDeflickering::Method::none);
    EXPECT_EQ(restored.imageDeflickering.region, std::nullopt);
    // Only the window of 3 returns; the average method that was saved with it does not.
    EXPECT_EQ(restored.imageBlending, (ImageBlending{ImageBlending::Method::none, 3}));
    EXPECT_EQ(restored.contentEncoding, edition.contentEncoding);
    EXPECT_EQ(restored.metadataInfo, edition.metadataInfo);
    // A new edition takes the output format and metadata, not the deflickering.
    EXPECT_EQ(TimelapseEdition().contentEncoding.codecType, ContentEncoding::VideoCodec::proRes422);
    // Four passes are in the store at this point, yet a new edition begins with the default of 2.
    EXPECT_EQ(TimelapseEdition().imageDeflickering.passes, 2);
}

TEST_F(LastUsedSettingsTest, FreshOrDamagedValuesRestoreTheKeyDefaults)
{
    ContentEncoding encoding;
    // The store is empty here, so each field gets the default that belongs to its key.
    encoding.restoreRestorableData();
    EXPECT_EQ(encoding.fps, 30);
    EXPECT_EQ(encoding.codecType, ContentEncoding::VideoCodec::hevc);
    EXPECT_EQ(encoding.previewRange, ContentEncoding::PreviewRange::full);
    EXPECT_EQ(encoding.resolution, ContentEncoding::Resolution(ContentEncoding::Resolution::Preset::noChange));

    // Each value is damaged in its own way: an unknown codec name, an oversized resolution, a
    // frame rate of zero, and a pass count too large for 32 bits. Each falls back to its default
    // by itself; the pass count becomes 2 and is not clamped to some limit.
    store().setObject("LastContentEncodingCodecType", QStringLiteral("avc1"));
    store().setObject("LastContentEncodingResolution", QStringLiteral("100000x100000"));
    store().setDouble("LastContentEncodingFPS", 0);
    store().setInteger("LastImageDeflickeringPasses", 1'000'000'000'000);
    ContentEncoding damaged;
    damaged.restoreRestorableData();
    EXPECT_EQ(damaged.codecType, ContentEncoding::VideoCodec::hevc);
    EXPECT_EQ(damaged.resolution, ContentEncoding::Resolution(ContentEncoding::Resolution::Preset::noChange));
    EXPECT_EQ(damaged.fps, 30);
    ImageDeflickering deflickering;
    deflickering.restoreRestorableData();
    EXPECT_EQ(deflickering.passes, 2);
}

TEST_F(LastUsedSettingsTest, ExportSettingsRememberDestinationOverwriteAndContent)
{
    TimelapseExport value;
    // The file name and the cpu rendering are set only to show, further down, that neither is
    // remembered.
    value.filename = QStringLiteral("dawn");
    value.destinationURL = QUrl::fromLocalFile(QStringLiteral("/tmp/out"));
    value.overridesFiles = true;
    value.rendering = TimelapseExport::Rendering::cpu;
    value.content = TimelapseExport::Content::images;
    value.saveRestorableData();
    EXPECT_EQ(store().stringForKey("LastExportContent"), QStringLiteral("images"));
    EXPECT_TRUE(store().boolForKey("LastExportOverridesFiles"));

    TimelapseExport restored;
    restored.restoreRestorableData();
    EXPECT_EQ(restored.destinationURL, value.destinationURL);
    EXPECT_TRUE(restored.overridesFiles);
    EXPECT_EQ(restored.content, TimelapseExport::Content::images);
    // The fresh value keeps its own rendering and its empty file name, because restoring touches
    // only the fields that are stored.
    EXPECT_EQ(restored.rendering, TimelapseExport::Rendering::gpu);
    EXPECT_EQ(restored.filename, std::nullopt);

    // No destination removes the entry; a later restore keeps the file name.
    TimelapseExport().saveRestorableData();
    EXPECT_FALSE(store().objectForKey("LastExportDestinationURL"));
    restored.filename = QStringLiteral("kept");
    // The destination restored earlier is cleared, since a missing entry means no destination. The
    // file name has no entry of its own and is left alone.
    restored.restoreRestorableData();
    EXPECT_EQ(restored.destinationURL, std::nullopt);
    EXPECT_EQ(restored.filename, QStringLiteral("kept"));
}
