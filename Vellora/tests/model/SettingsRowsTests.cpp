/*
 * Checks the rows that settings records produce for display: first the single-value formatters,
 * then the lists of individual records, then a whole edition. The fixture pins the locale and
 * empties the stored defaults before a test, since both can feed into the text. Record lists are
 * flattened to plain strings and compared with literal lists, so a failure shows the whole
 * section. Expected labels go through TextLocalizer, which keeps these tests independent of the
 * wording in the tables.
 */
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"

#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include <limits>

using namespace vellora;

namespace {

class SettingsRowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Pinned so that the results do not depend on the language settings of the machine running
        // the test.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Values remembered from an earlier run or test would otherwise show up in a default
        // edition, which takes its codec and preview range from the last-used keys.
        platform::UserDefaults::appGroup().removePersistentDomain(platform::UserDefaults::appGroupSuiteName);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// A header row is reduced to its key behind "# " and any other row to its value, so the expected
// lists leave out the keys of ordinary rows.
std::vector<QString> values(const std::vector<KeyValueEntry>& rows)
{
    std::vector<QString> texts;
    for (const auto& row : rows)
        texts.push_back(row.kind() == KeyValueEntry::Kind::header ? QStringLiteral("# ") + row.key() : row.value());
    return texts;
}

} // namespace

TEST_F(SettingsRowsTest, Formatters)
{
    struct Case {
        QString actual;
        QString expected;
    };
    // Takes a callable, not a finished string, because the formatting has to run while German is
    // the default. The result is held until US English is back, so later cases in the table are
    // unaffected.
    const auto german = [](const auto& format) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString result = format();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return result;
    };
    // Halves round away from zero: 6500.5 gives 6501 and -2.5 gives -3. NaN and 1e30, the latter
    // far beyond a 64-bit integer, become a dash. A rect of size -1 by -0.5 shows 1.00 by 0.50
    // with its origin still at 1, 1. Text made only of spaces counts as none, while " a " keeps
    // its spaces.
    const Case cases[] = {
        {KeyValueEntry::formatInteger(0), "0"},
        {KeyValueEntry::formatFloat(2.5), "2.50"},
        {german([] { return KeyValueEntry::formatFloat(2.5); }), "2.50"},
        {german([] { return KeyValueEntry::formatRect(platform::Rect{0, 0, 1, 0.5}); }), "x:0.00 y:0.00 w:1.00 h:0.50"},
        {KeyValueEntry::formatRect(platform::Rect{1, 1, -1, -0.5}), "x:1.00 y:1.00 w:1.00 h:0.50"},
        {KeyValueEntry::formatRect(std::nullopt), TextLocalizer::localize("ProfileNone")},
        {KeyValueEntry::formatPercent(0.5), "50%"},
        {KeyValueEntry::formatRounded(6500.5), "6501"},
        {KeyValueEntry::formatRounded(-2.5), "-3"},
        {KeyValueEntry::formatRounded(0.02), "0"},
        {KeyValueEntry::formatRounded(std::numeric_limits<double>::quiet_NaN()), "-"},
        {KeyValueEntry::formatRounded(1e30), "-"},
        {KeyValueEntry::formatMetadata(QStringLiteral("   ")), TextLocalizer::localize("ProfileNone")},
        {KeyValueEntry::formatMetadata(std::nullopt), TextLocalizer::localize("ProfileNone")},
        {KeyValueEntry::formatMetadata(QStringLiteral(" a ")), " a "},
        {KeyValueEntry::formatURL(QUrl::fromLocalFile(QStringLiteral("/tmp/a b"))), "file:///tmp/a%20b"},
        {KeyValueEntry::formatBool(false), TextLocalizer::localize("ProfileKeyNo")},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST_F(SettingsRowsTest, RecordsListTheirRows)
{
    struct Case {
        const char* what;
        std::vector<KeyValueEntry> rows;
        std::vector<QString> expected;
    };
    ImageTransform left;
    left.rotation = ImageTransform::Rotation::left;
    ImageDeflickering threePasses;
    threePasses.passes = 3;
    ImageBlending lighten{ImageBlending::Method::lighten, 5};
    MetadataInfo space;
    // A single space differs from unset metadata, so the section appears, yet the value is still
    // written as none.
    space.author = QStringLiteral(" ");
    TimelapseExport cpu;
    cpu.rendering = TimelapseExport::Rendering::cpu;
    ContentEncoding custom;
    custom.resolution = ContentEncoding::Resolution::custom(800, 600);
    TemperatureFilter temperature;
    temperature.neutralTemp = 6500.5;
    Keyframed<TemperatureFilter> temperatures;
    // Key 12 goes in before 3, while the expected rows run 3, then 12: sections follow the
    // keyframe index, not the order of insertion.
    temperatures.filters[12] = temperature;
    temperatures.filters[3] = TemperatureFilter();
    MotionFilter motion;
    motion.zoom = 0.5;
    const QString none = TextLocalizer::localize("ProfileNone");

    // For the records tried both ways, the default yields no rows and one changed field brings out
    // the whole section, unchanged fields included. Setting passes to 3 gives the header, then
    // none for the method, 3, 30 and none. Keyframed filters repeat the section for each keyframe
    // with its index in the header; a filter on its own has a header without an index.
    const Case cases[] = {
        {"a default transform", ImageTransform().keyValueEntries(), {}},
        {"a left turn", left.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderTransform"), TextLocalizer::localize("profileKeyFreeform"), none, TextLocalizer::localize("ProfileKeyLeft"), TextLocalizer::localize("ProfileKeyNone")}},
        {"default deflickering", ImageDeflickering().keyValueEntries(), {}},
        {"three passes", threePasses.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderDeflickering"), TextLocalizer::localize("ProfileKeyNone"), "3", "30", none}},
        {"default blending", ImageBlending().keyValueEntries(), {}},
        {"lighten over 5", lighten.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderBlending"), TextLocalizer::localize("ProfileKeyLighten"), "5"}},
        {"empty metadata", MetadataInfo().keyValueEntries(), {}},
        {"a blank author", space.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderMetadataInfo"), none, none, none, none}},
        {"default export", TimelapseExport().keyValueEntries(), {}},
        {"a cpu export", cpu.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderTimelapseExport"), none, none, TextLocalizer::localize("ProfileKeyNo"), "CPU", TextLocalizer::localize("TimelapseExportContentVideo")}},
        {"a custom size", custom.keyValueEntries(),
         {"# " + TextLocalizer::localize("ProfileHeaderContentEncoding"), "30.00", "JPEG", "MOV", "H264", TextLocalizer::localize("ContentEncodingBackgroundBlack"), "800 x 600",
          TextLocalizer::localize("VideoSettingsAspectFill"), TextLocalizer::localize("VideoSettingsPreviewRangeMiddle")}},
        {"temperature keyframes", temperatures.keyValueEntries(),
         {"# " + TextLocalizer::localize("ProfileHeaderTemperature") + " - 3", "6500", "0", "6500", "0", "# " + TextLocalizer::localize("ProfileHeaderTemperature") + " - 12", "6501", "0", "6500", "0"}},
        {"a motion keyframe", motion.keyValueEntries(), {"# " + TextLocalizer::localize("ProfileHeaderMotion"), "50%", "0%", "0%"}},
    };
    for (const auto& [what, rows, expected] : cases)
        EXPECT_EQ(values(rows), expected) << what;

    EXPECT_EQ(ContentEncoding::Resolution(ContentEncoding::Resolution::Preset::preset720p).title(), QStringLiteral("720p - (1280 x 720)"));
    EXPECT_EQ(ContentEncoding::Resolution(ContentEncoding::Resolution::Preset::preset8K).title(), QStringLiteral("8K - (7680 x 4320)"));
}

TEST_F(SettingsRowsTest, ADefaultEditionListsOnlyTheOutputFormat)
{
    const auto rows = TimelapseEdition().keyValueEntries();
    // One header and eight values, all from the content encoding; the other records equal their
    // defaults and add nothing.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows.front(), KeyValueEntry::header(TextLocalizer::localize("ProfileHeaderContentEncoding")));
    // On a fresh system the codec and preview range are the last-used keys' defaults.
    EXPECT_EQ(rows[4].value(), QStringLiteral("HEVC"));
    // A ContentEncoding made directly, as in the custom size case above, gives H264 and the middle
    // range at these same positions.
    EXPECT_EQ(rows[8].value(), TextLocalizer::localize("VideoSettingsPreviewRangeFull"));

    // Sections are ordered by kind of adjustment, not by frame: motion at 9 precedes temperature
    // at 4. The temperature header sits at position 4 because motion takes a header and three
    // values, 0 to 3.
    TimelapseEdition edition{TimelapseEdition::WithoutLastUsedValues()};
    edition.colorAdjustment.motion.filters[9] = MotionFilter();
    edition.colorAdjustment.temperature.filters[4] = TemperatureFilter();
    const auto adjusted = edition.keyValueEntries();
    EXPECT_EQ(adjusted.front().key(), TextLocalizer::localize("ProfileHeaderMotion") + " - 9");
    EXPECT_EQ(adjusted[4].key(), TextLocalizer::localize("ProfileHeaderTemperature") + " - 4");
}
