/*
 * Checks how TimelapseEdition and TimelapseExport are written as JSON and read back. Most tests
 * take the JSON of one plain edition, change a single member through a JSON pointer, decode the
 * result, and compare either the value read or the path and text of the DecodingError. Between
 * them they pin down three outcomes for a bad member: the decoding fails, a default takes its
 * place, or one colour filter is emptied while the rest of the edition is kept.
 */
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace vellora;
using corvane::CodingPath;
using corvane::DecodingError;
using corvane::Json;

namespace {

// Shared by the tests below and const: they copy it or encode it before changing anything, so one
// test's changes cannot reach another.
const TimelapseEdition plainEdition{TimelapseEdition::WithoutLastUsedValues()};

// Goes through the encoder's text and parses that, so the tree holds exactly what the encoder
// writes and can then be edited member by member.
Json encoded(const TimelapseEdition& edition)
{
    return corvane::JSONDecoder::parse(corvane::JSONEncoder().encode(edition));
}

// Turns the tree back into text, so the decoder runs on bytes as it would for a stored document. T
// appears in no parameter and has to be named by the caller; a DecodingError passes through.
template <typename T>
T decodeJson(const Json& json)
{
    return corvane::JSONDecoder().decode<T>(QByteArray::fromStdString(json.dump()));
}

// The error of decoding `json` as T, or none when it decodes.
template <typename T>
std::optional<DecodingError> decodingError(const Json& json)
{
    try {
        // The decoded value is dropped, as only the outcome matters. Nothing but DecodingError is
        // caught, so an exception of another type escapes and fails the test instead of counting
        // as a refusal.
        decodeJson<T>(json);
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

// A valid edition with one member replaced (or removed, for a null `value`
// given as `removed`).
Json editionWith(const std::string& pointer, const std::optional<Json>& value)
{
    Json json = encoded(plainEdition);
    const Json::json_pointer at(pointer);
    // An absent value and a JSON null are different requests: std::nullopt erases the member from
    // its parent, while Json(nullptr) keeps the member and writes null into it. For
    // "/metadata_info" the parent is the root, so the entire record goes.
    if (value)
        json[at] = *value;
    else
        json[at.parent_pointer()].erase(at.back());
    return json;
}

// Splits a JSON pointer into the keys a DecodingError reports: "/image_transform/rotation" becomes
// "image_transform", "rotation". The empty pointer gives an empty path, the root, because start is
// 1 and the size is 0, so the loop never runs.
CodingPath pathOf(const std::string& pointer)
{
    CodingPath path;
    std::size_t start = 1;
    while (start <= pointer.size()) {
        // With no further slash, find returns npos and min cuts it to the size; the last part then
        // ends with the text, and start moves to size + 1, which ends the loop.
        const std::size_t end = std::min(pointer.find('/', start), pointer.size());
        path.push_back(pointer.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

} // namespace

TEST(SettingsCodingTest, EditionIsWrittenInItsOrderAndReadBack)
{
    TimelapseEdition edition = plainEdition;
    // The region has to lie within the 0 to 1 frame or reading it back would fail: here the right
    // edge is 0.25 + 0.5 = 0.75 and the bottom edge 0.5 + 0.25 = 0.75.
    edition.imageTransform.cropRegion = platform::Rect{0.25, 0.5, 0.5, 0.25};
    edition.imageTransform.rotation = ImageTransform::Rotation::left;
    edition.imageDeflickering.method = ImageDeflickering::Method::exposure;
    edition.imageDeflickering.region = platform::Rect{0, 0, 1, 1};
    edition.imageBlending = {ImageBlending::Method::lighten, 5};
    edition.colorAdjustment.exposureAdjust.filters[3].ev = 1.5;
    edition.colorAdjustment.motion.filters[12] = MotionFilter::fromKeyframedValues(std::map<MotionFilter::CodingKeys, double>{{MotionFilter::CodingKeys::zoom, 0.5}});
    edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(1280, 720);
    edition.contentEncoding.codecType = ContentEncoding::VideoCodec::proRes422HQ;
    // The leading space and the trailing newline are there to show that neither writing nor
    // reading trims the title.
    edition.metadataInfo.title = QStringLiteral(" Dawn\n");

    const QByteArray text = corvane::JSONEncoder().encode(edition);
    // Key order is compared as text, values as parsed JSON.
    // Each record's keys are looked for inside that record only, since
    // several records share key names ("method", "window").
    const auto position = [&](const char* key, qsizetype from) { return text.indexOf(QByteArray("\"") + key + "\"", from); };
    // Both levels are ordered: the records as they follow each other in the edition, and the keys
    // as they follow each other within their record. Moving an entry here changes what the test
    // demands.
    const std::vector<std::pair<const char*, std::vector<const char*>>> records{
        {"image_transform", {"crop_ratio", "crop_region", "rotation", "flip"}},
        {"image_deflickering", {"method", "passes", "window", "region"}},
        {"image_blending", {"method", "window"}},
        {"color_adjustment", {"motion", "noise_reduction", "color_controls", "light_adjust", "exposure_adjust", "gamma_adjust",
                              "hue_adjust", "temperature", "sepia_tone"}},
        {"content_encoding", {"fps", "table_type", "image_type", "video_type", "codec_type", "background", "resolution", "aspect",
                              "preview_range"}},
        {"metadata_info", {"author", "title", "description", "software"}},
    };
    qsizetype recordStart = 0;
    for (std::size_t record = 0; record < records.size(); ++record) {
        const auto& [name, keys] = records[record];
        const qsizetype start = position(name, 0);
        // A record name that is not found gives -1, which is below even the initial recordStart of
        // 0, so the test stops here before searching from a meaningless position.
        ASSERT_GE(start, recordStart) << name << " follows the record before it";
        // A record's text ends where the next record's name begins. Without this bound, a "window"
        // lost from image_deflickering would be found in image_blending and pass.
        const qsizetype end = record + 1 < records.size() ? position(records[record + 1].first, 0) : text.size();
        qsizetype previous = start;
        for (const char* key : keys) {
            // Searching on from the previous key makes the order count: a key written too early is
            // not found after it, and -1 then fails the check.
            const qsizetype at = position(key, previous + 1);
            EXPECT_TRUE(at > previous && at < end) << name << ": " << key;
            previous = at;
        }
        recordStart = start;
    }

    const Json json = corvane::JSONDecoder::parse(text);
    // A rectangle is written as two pairs, the origin and then the size, and not as four numbers
    // in a row.
    EXPECT_EQ(json["image_transform"]["crop_region"], Json::parse("[[0.25,0.5],[0.5,0.25]]"));
    EXPECT_EQ(json["content_encoding"]["resolution"], "1280x720");
    EXPECT_EQ(json["content_encoding"]["codec_type"], "pro_res_422_hq");
    // Only zoom was given for keyframe 12, yet both shifts are written, as 0.0. The keyframe index
    // becomes a string, since JSON object keys are strings.
    EXPECT_EQ(json["color_adjustment"]["motion"], Json::parse(R"({"filters":{"12":{"zoom":0.5,"shiftX":0.0,"shiftY":0.0}}})"));
    // An adjustment without keyframes is still written, with an empty "filters" object.
    EXPECT_EQ(json["color_adjustment"]["hue_adjust"], Json::parse(R"({"filters":{}})"));

    const auto decoded = decodeJson<TimelapseEdition>(json);
    EXPECT_EQ(decoded, edition);
    EXPECT_EQ(decoded.metadataInfo.title, QStringLiteral(" Dawn\n"));
}

TEST(SettingsCodingTest, EachRecordIsAsStrictAsItsOwnerSays)
{
    // One change to a valid edition and where decoding should fail. An empty value removes the
    // member; an empty failsAt means that the edition must still decode, whereas a failsAt of ""
    // expects an error at the root.
    struct Case {
        const char* what;
        std::string pointer;
        std::optional<Json> value;
        // The path of the error; none when decoding succeeds.
        std::optional<std::string> failsAt;
    };
    // The path depends on the kind of fault. A missing member is reported at the record that lacks
    // it, so removing crop_region fails at /image_transform; a member with an unknown value is
    // reported at itself, so the rotation "up" fails at /image_transform/rotation. The background,
    // the preview range and the colour adjustment are lenient and produce no error.
    const Case cases[] = {
        {"a transform without its region", "/image_transform/crop_region", std::nullopt, "/image_transform"},
        {"a null region", "/image_transform/crop_region", Json(nullptr), std::nullopt},
        {"an unknown rotation", "/image_transform/rotation", "up", "/image_transform/rotation"},
        {"blending without a window", "/image_blending/window", std::nullopt, "/image_blending"},
        {"deflickering without a region", "/image_deflickering/region", std::nullopt, "/image_deflickering"},
        {"output without a background", "/content_encoding/background", std::nullopt, std::nullopt},
        {"output without a preview range", "/content_encoding/preview_range", std::nullopt, std::nullopt},
        {"an unknown background", "/content_encoding/background", "grey", std::nullopt},
        {"output without an aspect", "/content_encoding/aspect", std::nullopt, "/content_encoding"},
        {"an unknown codec", "/content_encoding/codec_type", "pro_res", "/content_encoding/codec_type"},
        {"metadata without software", "/metadata_info/software", std::nullopt, "/metadata_info"},
        {"an edition with five parts", "/metadata_info", std::nullopt, ""},
        {"an empty colour adjustment", "/color_adjustment", Json::object(), std::nullopt},
        {"a bad hue index", "/color_adjustment/hue_adjust", Json::parse(R"({"filters":{"x":{"angle":1}}})"), std::nullopt},
        {"a filter without a value", "/color_adjustment/temperature",
         Json::parse(R"({"filters":{"1":{"neutral_temp":1,"neutral_tint":1,"target_temp":1}}})"), std::nullopt},
    };
    for (const auto& [what, pointer, value, failsAt] : cases) {
        const auto error = decodingError<TimelapseEdition>(editionWith(pointer, value));
        EXPECT_EQ(error.has_value(), failsAt.has_value()) << what;
        // The paths are compared only when both exist; a mismatch in presence has already been
        // reported by the line above.
        if (error && failsAt) {
            EXPECT_EQ(error->codingPath(), pathOf(*failsAt)) << what;
        }
    }

    const auto tolerant = decodeJson<TimelapseEdition>(editionWith("/content_encoding/preview_range", std::nullopt));
    // That decoding succeeds does not tell what was read: a missing preview range becomes full,
    // and the unknown background "grey" becomes black.
    EXPECT_EQ(tolerant.contentEncoding.previewRange, ContentEncoding::PreviewRange::full);
    EXPECT_EQ(decodeJson<TimelapseEdition>(editionWith("/content_encoding/background", "grey")).contentEncoding.background,
              ContentEncoding::Background::black);

    // A bad hue index empties the hue filter only.
    Json twoFilters = editionWith("/color_adjustment/hue_adjust", Json::parse(R"({"filters":{"x":{"angle":1}}})"));
    // The gamma filter sits in the same record as the broken hue filter, so finding its power of 2
    // at keyframe 4 shows that the damage stays within hue_adjust.
    twoFilters["color_adjustment"]["gamma_adjust"] = Json::parse(R"({"filters":{"4":{"power":2}}})");
    const auto adjusted = decodeJson<TimelapseEdition>(twoFilters).colorAdjustment;
    EXPECT_TRUE(adjusted.hueAdjust.isIdentity());
    EXPECT_EQ(adjusted.gammaAdjust.filter(4)->power, 2);

    // Decodes the record by itself. The null region is allowed, which leaves "sideways" as the one
    // value to complain about.
    const auto error = decodingError<ImageTransform>(Json::parse(R"({"crop_ratio":"ratio4w3h","crop_region":null,"rotation":"sideways","flip":"none"})"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->debugDescription(), "Raw value mismatch");
    EXPECT_TRUE(decodingError<ImageBlending>(Json::parse(R"({"method":"average"})")));
    EXPECT_EQ(decodeJson<ImageBlending>(Json::parse(R"({"method":"average","window":2})")), (ImageBlending{ImageBlending::Method::average, 2}));
}

// Preset names have to match exactly, case included, while a custom size is scanned leniently:
// spaces around the numbers, a capital X and trailing text are all accepted. Both numbers must be
// present and fit their integer type. The sign is not judged here: "-5x7" parses, and is refused
// only when an edition is decoded, as the next test shows.
TEST(SettingsCodingTest, ResolutionsParseAsTheScannerReadsThem)
{
    using Resolution = ContentEncoding::Resolution;
    struct Case {
        const char* raw;
        std::optional<Resolution> expected;
    };
    const Case cases[] = {
        {"preset_720p", Resolution(Resolution::Preset::preset720p)},
        {"preset_8K", Resolution(Resolution::Preset::preset8K)},
        {"1280 x 720", Resolution::custom(1280, 720)},
        {"1920X1080", Resolution::custom(1920, 1080)},
        {" 800x600 and more", Resolution::custom(800, 600)},
        {"-5x7", Resolution::custom(-5, 7)},
        {"x1080", std::nullopt},
        {"1920x", std::nullopt},
        {"PRESET_720P", std::nullopt},
        {"99999999999999999999x1", std::nullopt},
    };
    for (const auto& [raw, expected] : cases)
        EXPECT_EQ(Resolution::fromRawValue(QString::fromLatin1(raw)), expected) << raw;
    // A custom size keeps its own identity even when its numbers are those of a preset.
    EXPECT_NE(Resolution::custom(1280, 720), Resolution(Resolution::Preset::preset720p));
    EXPECT_EQ(Resolution::custom(1280, 720).rawValue(), QStringLiteral("1280x720"));
    EXPECT_EQ(Resolution(Resolution::Preset::preset8K).dimension(), (corvane::IntSize{7680, 4320}));
    // noChange has no size of its own, so callers must be ready for an empty dimension.
    EXPECT_EQ(Resolution(Resolution::Preset::noChange).dimension(), std::nullopt);
}

TEST(SettingsCodingTest, OutsideValuesAreRefusedWithTheirPath)
{
    struct Case {
        const char* what;
        std::string pointer;
        Json value;
    };
    // Covers numbers beyond their limits, regions of the wrong shape and regions that leave the
    // frame. In "[[0.5,0],[0.75,1]]", for example, each number lies between 0 and 1, but the right
    // edge is at 0.5 + 0.75 = 1.25.
    const Case cases[] = {
        {"fps 0", "/content_encoding/fps", 0},
        {"fps -1", "/content_encoding/fps", -1},
        {"fps 1e-5, slower than a frame an hour", "/content_encoding/fps", 1e-5},
        {"fps 1e9", "/content_encoding/fps", 1e9},
        {"fps at the largest real", "/content_encoding/fps", 1.7e308},
        {"a 0x0 size", "/content_encoding/resolution", "0x0"},
        {"a 100000x100000 size", "/content_encoding/resolution", "100000x100000"},
        {"a -5x7 size", "/content_encoding/resolution", "-5x7"},
        {"1e12 passes", "/image_deflickering/passes", 1e12},
        {"a window of -3", "/image_deflickering/window", -3},
        {"a blending window of 1000", "/image_blending/window", 1000},
        {"a region of four numbers", "/image_transform/crop_region", Json::parse("[0,0,1,1]")},
        {"a region of text", "/image_transform/crop_region", Json::parse(R"([[0,0],["w",1]])")},
        {"a region of zero width", "/image_transform/crop_region", Json::parse("[[0.5,0],[0,1]]")},
        {"a region of zero height", "/image_transform/crop_region", Json::parse("[[0,0.5],[1,0]]")},
        {"a region of negative width", "/image_transform/crop_region", Json::parse("[[0.5,0],[-0.25,1]]")},
        {"a region past the right edge", "/image_transform/crop_region", Json::parse("[[0.5,0],[0.75,1]]")},
        {"a region below the bottom", "/image_transform/crop_region", Json::parse("[[0,-0.1],[1,0.5]]")},
    };
    for (const auto& [what, pointer, value] : cases) {
        // Starts from a region covering the whole frame, which is valid, so the member replaced on
        // the next line is the only thing that can be refused.
        Json json = editionWith("/image_transform/crop_region", Json::parse("[[0,0],[1,1]]"));
        json[Json::json_pointer(pointer)] = value;
        const auto error = decodingError<TimelapseEdition>(json);
        ASSERT_TRUE(error) << what;
        const CodingPath expected = pathOf(pointer);
        // The comparison below reads two elements of the error's path, so the path must have at
        // least that many. Only the record and the member are compared, which leaves an error free
        // to point deeper, such as into the arrays of a region.
        ASSERT_GE(error->codingPath().size(), 2u) << what;
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 2, error->codingPath().begin())) << what << ": " << error->what();
    }

    // Not-a-number and numbers beyond the reals are no JSON this system reads at all.
    for (const char* number : {"1e999", "NaN", "-Infinity"}) {
        // The number is put in as text, in place of 12345 in the dumped JSON, because a Json tree
        // would have to parse it first. For the same reason the text goes straight to the decoder
        // and not through decodeJson.
        QByteArray text = QByteArray::fromStdString(editionWith("/image_transform/crop_region", Json::parse("[[0,0],[1,12345]]")).dump());
        text.replace("12345", number);
        EXPECT_THROW(corvane::JSONDecoder().decode<TimelapseEdition>(text), DecodingError) << number;
    }

    // A keyframe index must be a whole number that is not negative, and a zoom must not be 0.
    const Case keyframes[] = {
        {"zoom 0", "/color_adjustment/motion", Json::parse(R"({"filters":{"1":{"zoom":0,"shiftX":0,"shiftY":0}}})")},
        {"index -1", "/color_adjustment/motion", Json::parse(R"({"filters":{"-1":{"zoom":1,"shiftX":0,"shiftY":0}}})")},
        {"index x", "/color_adjustment/motion", Json::parse(R"({"filters":{"x":{"zoom":1,"shiftX":0,"shiftY":0}}})")},
        {"index 1.5", "/color_adjustment/motion", Json::parse(R"({"filters":{"1.5":{"zoom":1,"shiftX":0,"shiftY":0}}})")},
    };
    for (const auto& [what, pointer, value] : keyframes) {
        // Each value is decoded twice. Alone, as Keyframed<MotionFilter>, it is refused with a
        // path that begins at "filters"; inside an edition the same fault is absorbed.
        const auto error = decodingError<Keyframed<MotionFilter>>(value);
        ASSERT_TRUE(error) << what;
        EXPECT_EQ(error->codingPath().front(), "filters") << what;
        // Inside an edition the motion filter alone is dropped.
        EXPECT_TRUE(decodeJson<TimelapseEdition>(editionWith(pointer, value)).colorAdjustment.motion.isIdentity()) << what;
    }
}

TEST(SettingsCodingTest, ANumberOutsideItsRangeIsRefusedNamingTheValueAndTheBounds)
{
    // Reasons are compared word for word, so the number format counts too: 1e-5 appears as 1e-05,
    // and the lower fps limit of one frame an hour, 1/3600, as 0.000277778.
    const struct {
        const char* pointer;
        Json value;
        const char* reason;
    } cases[] = {
        {"/content_encoding/fps", 1e-5, "The value 1e-05 is outside the accepted range, from 0.000277778 to 240."},
        {"/image_deflickering/passes", 101, "The value 101 is outside the accepted range, from 0 to 100."},
        {"/image_blending/window", -1, "The value -1 is outside the accepted range, from 0 to 100."},
    };
    for (const auto& entry : cases) {
        Json json = encoded(plainEdition);
        json[Json::json_pointer(entry.pointer)] = entry.value;
        const auto error = decodingError<TimelapseEdition>(json);
        ASSERT_TRUE(error) << entry.pointer;
        EXPECT_EQ(error->debugDescription(), entry.reason) << entry.pointer;
    }
}

TEST(SettingsCodingTest, ARegionPastAnEdgeByRoundingOnlyDecodesOnThatEdgeAndAnyFurtherIsRefused)
{
    // Edges within rounding distance of 0 or 1 are moved onto them: 0.2137 + 0.7863000000000002 is
    // a hair over 1, so the height becomes 0.7863. An error of 1e-10 is still forgiven, one of
    // 1e-6 is not. In the last case the right edge moves back to 1, where the region starts, so no
    // width is left and it is refused.
    const struct {
        const char* what;
        const char* region;
        std::optional<platform::Rect> decoded;
    } cases[] = {
        {"a top edge dragged past a letterboxed picture", "[[0.0,0.2137],[1.0,0.7863000000000002]]", platform::Rect(0, 0.2137, 1, 0.7863)},
        {"a left edge a hair below 0", "[[-1e-17,0.25],[0.5,0.5]]", platform::Rect(0, 0.25, 0.5, 0.5)},
        {"a right edge 1e-10 past 1", "[[0.5,0],[0.5000000001,1]]", platform::Rect(0.5, 0, 0.5, 1)},
        {"a bottom edge a hair below 1, put on it", "[[0,0],[1,0.9999999999999999]]", platform::Rect(0, 0, 1, 1)},
        {"a right edge 1e-6 past 1", "[[0.5,0],[0.500001,1]]", std::nullopt},
        {"a bottom edge 1e-6 below 0", "[[0,-0.000001],[1,0.5]]", std::nullopt},
        {"a region on the right edge with the width of rounding only", "[[1,0],[1e-12,1]]", std::nullopt},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        const Json json = editionWith("/image_transform/crop_region", Json::parse(example.region));
        if (!example.decoded) {
            EXPECT_TRUE(decodingError<TimelapseEdition>(json));
            continue;
        }
        const auto region = decodeJson<TimelapseEdition>(json).imageTransform.cropRegion;
        ASSERT_TRUE(region);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, enough to let an edge slightly
        // past 1 through; the exact bounds are therefore checked separately below.
        EXPECT_DOUBLE_EQ(region->origin.x, example.decoded->origin.x);
        EXPECT_DOUBLE_EQ(region->origin.y, example.decoded->origin.y);
        EXPECT_DOUBLE_EQ(region->size.width, example.decoded->size.width);
        EXPECT_DOUBLE_EQ(region->size.height, example.decoded->size.height);
        EXPECT_GE(region->origin.x, 0.0);
        EXPECT_GE(region->origin.y, 0.0);
        EXPECT_LE(region->origin.x + region->size.width, 1.0) << "the edge is put on 1, not left past it";
        EXPECT_LE(region->origin.y + region->size.height, 1.0) << "the edge is put on 1, not left past it";
    }
}

TEST(SettingsCodingTest, ExportSettings)
{
    const auto decoded = decodeJson<TimelapseExport>(
        Json::parse(R"({"filename":null,"destination_url":null,"overrides_files":true,"rendering":"cpu","content":"tables"})"));
    EXPECT_EQ(decoded.filename, std::nullopt);
    EXPECT_TRUE(decoded.overridesFiles);
    EXPECT_EQ(decoded.rendering, TimelapseExport::Rendering::cpu);
    EXPECT_EQ(decoded.content, TimelapseExport::Content::tables);
    // Here "filename" is missing, not null. Null stands for no name and was accepted above, but
    // the key itself has to be there.
    EXPECT_TRUE(decodingError<TimelapseExport>(Json::parse(R"({"destination_url":null,"overrides_files":true,"rendering":"cpu","content":"tables"})")));
    EXPECT_TRUE(decodingError<TimelapseExport>(Json::parse(R"({"filename":null,"destination_url":null,"overrides_files":true,"rendering":"cpu","content":"films"})")));

    TimelapseExport value;
    value.filename = QStringLiteral("dawn");
    value.destinationURL = QUrl::fromLocalFile(QStringLiteral("/tmp/out put"));
    value.content = TimelapseExport::Content::images;
    const QByteArray text = corvane::JSONEncoder().encode(value);
    // Compares the whole text, which fixes the key order, the compact form, the space in the path
    // written as %20, and the defaults of the two members left unset, false and "gpu".
    EXPECT_EQ(text, QByteArray(R"({"filename":"dawn","destination_url":"file:///tmp/out%20put","overrides_files":false,"rendering":"gpu","content":"images"})"));
    EXPECT_EQ(corvane::JSONDecoder().decode<TimelapseExport>(text), value);
    EXPECT_EQ(TimelapseExport::Content(TimelapseExport::Content::images).defaultFilename(), QStringLiteral("frames"));
}
