/*
 * Sends small records through the JSON encoder and decoder and fixes the exact text written, and
 * the error kind and coding path for bad input. Settings nests the other types so that one record
 * covers numbers, raw-value enumerations, optionals, arrays and URLs, while Levels covers a map
 * keyed by raw value. The error table starts from one valid JSON object and changes a single key
 * per case, so that key alone causes the failure. The plain decoders throw, whereas the defaults
 * and archive readers at the end turn the failure into an empty optional.
 */
#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"

#include "Corvane/foundation/coding/ArchiveCoderHelpers.h"
#include "Corvane/foundation/defaults/JSONCodableUDC.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace corvane;

namespace {

// Wraps the enumeration in a class so that it can carry rawValue and fromRawValue, which tie it to
// its string form. The implicit conversions in both directions let it be built from Channel::red
// and compared like a plain enumerator, and std::map needs that ordering to use it as a key.
class Channel {
public:
    enum Case { red, green, blue };
    constexpr Channel(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }
    // The enumerator's number is the index into the list, so the strings must stay in the order of
    // Case: blue is 2 and gives "blue". An index past the list would fail in at().
    QString rawValue() const { return QStringList{"red", "green", "blue"}.at(value_); }
    static std::optional<Channel> fromRawValue(const QString& raw)
    {
        // Compares against rawValue, so the strings are spelled out in one place. A new case must
        // be added to this loop too, or its text would give nullopt as "purple" does.
        for (const Case value : {red, green, blue}) {
            if (Channel(value).rawValue() == raw)
                return Channel(value);
        }
        return std::nullopt;
    }

private:
    Case value_;
};

// Settings holds this both as an optional and as an array element, which is what gives the error
// paths their deeper levels, such as regions, Index 1, x.
struct Region {
    double x = 0;
    double width = 0;
    bool operator==(const Region&) const = default;

    void encode(KeyedEncoder& container) const
    {
        container.encode("x", x);
        container.encode("width", width);
    }
    static Region decode(const KeyedDecoder& container)
    {
        Region region;
        container.implicitDecode("x", region.x);
        container.implicitDecode("width", region.width);
        return region;
    }
};

struct Settings {
    int passes = 0;
    Channel channel = Channel::red;
    std::optional<Region> region;
    std::vector<Region> regions;
    QUrl destination;
    bool operator==(const Settings&) const = default;

    void encode(KeyedEncoder& container) const
    {
        // The order of these calls is the order of the keys in the output, which the round-trip
        // test compares character by character.
        container.encode("passes", passes);
        container.encode("channel", channel);
        container.encode("region", region);
        container.encode("regions", regions);
        container.encode("destination_url", destination);
    }
    static Settings decode(const KeyedDecoder& container)
    {
        Settings settings;
        container.implicitDecode("passes", settings.passes);
        container.implicitDecode("channel", settings.channel);
        container.implicitDecode("region", settings.region);
        container.implicitDecode("regions", settings.regions);
        container.implicitDecode("destination_url", settings.destination);
        return settings;
    }
};

struct Levels {
    std::map<Channel, double> gains;
    // An unknown key makes this throw KeyedDecodingContainerError, while a value of the wrong
    // shape gives a DecodingError. The tests below tell the two apart.
    static Levels decode(const KeyedDecoder& container) { return {container.decodeRawKeyedDict<std::map<Channel, double>>("gains")}; }
    void encode(KeyedEncoder& container) const { container.encodeDict("gains", gains); }
};

// The accepted starting point for the error cases. The null region has to be present, because a
// missing key is an error even for an optional field.
const Json validSettings = Json::parse(R"({"passes": 3, "channel": "green", "region": null,
    "regions": [{"x": 1, "width": 2.5}], "destination_url": "file:///tmp/out"})");

// Copies validSettings and replaces one key, or removes it when the value is discarded. Null
// cannot serve as the removal mark because it is a case of its own: a null for passes gives
// valueNotFound, a removed passes gives keyNotFound.
Json with(const std::string& key, Json value)
{
    Json json = validSettings;
    if (value.is_discarded())
        json.erase(key);
    else
        json[key] = std::move(value);
    return json;
}

} // namespace

TEST(KeyedCoding, RecordsRoundTripWithTheirKeysInFieldOrder)
{
    const Settings settings{7, Channel::blue, Region{-1.5, 4}, {Region{1, 2}, Region{3, 4}}, QUrl("file:///home/a%20b/c")};
    const QByteArray data = JSONEncoder().encode(settings);
    // A double keeps a fraction even when it is whole, so 4 becomes 4.0, while the int 7 stays 7.
    // The space in the URL stays percent-encoded.
    EXPECT_EQ(data.toStdString(),
        R"({"passes":7,"channel":"blue","region":{"x":-1.5,"width":4.0},"regions":[{"x":1.0,"width":2.0},{"x":3.0,"width":4.0}],)"
        R"("destination_url":"file:///home/a%20b/c"})");
    EXPECT_EQ(JSONDecoder().decode<Settings>(data), settings);
    // Since an absent key throws even for an optional, this passes only because the empty region
    // is written under its key as null.
    EXPECT_EQ(JSONDecoder().decode<Settings>(JSONEncoder().encode(Settings{0, Channel::red, std::nullopt, {}, QUrl("https://x.org")})).region, std::nullopt);
}

TEST(KeyedCoding, URLsWrittenWithBareReservedCharactersDecodeToTheirEncodedForm)
{
    for (const char* written : {"file*########///tmp/out%20put", "file:///a#b#c", "#a#"}) {
        SCOPED_TRACE(written);
        const Settings decoded = JsonCoding<Settings>::decode(with("destination_url", written), {});
        // Compares with the record from the first decode, not with the written text, because that
        // decode may respell the URL. A further encode and decode must then change nothing.
        EXPECT_EQ(JSONDecoder().decode<Settings>(JSONEncoder().encode(decoded)), decoded);
    }
}

TEST(KeyedCoding, ImplicitDecodeThrowsEachErrorKindWithItsPath)
{
    const Json discarded = Json(Json::value_t::discarded);
    const struct {
        const char* what;
        Json json;
        // A wrong JSON type is typeMismatch and a null is valueNotFound, but a value of the right
        // type that cannot be used is dataCorrupted. For example 4294967296 is 2 to the power 32
        // and would turn into 0 if it were cut to 32 bits, so the range has to be checked before
        // narrowing.
        DecodingError::Kind kind;
        // For a missing key this is the path of the object that lacks it: empty at the top level,
        // {"region"} for a region without width. For a bad value it runs down to the value itself,
        // with array positions counted from 0.
        CodingPath path;
    } cases[] = {
        {"missing key", with("passes", discarded), DecodingError::Kind::keyNotFound, {}},
        {"missing optional key", with("region", discarded), DecodingError::Kind::keyNotFound, {}},
        {"string for a number", with("passes", "3"), DecodingError::Kind::typeMismatch, {"passes"}},
        {"number for a string", with("channel", 1), DecodingError::Kind::typeMismatch, {"channel"}},
        {"Boolean for a number", with("passes", true), DecodingError::Kind::typeMismatch, {"passes"}},
        {"object for an array", with("regions", Json::object()), DecodingError::Kind::typeMismatch, {"regions"}},
        {"null for a number", with("passes", nullptr), DecodingError::Kind::valueNotFound, {"passes"}},
        {"nested null", with("regions", Json::parse(R"([{"x": 1, "width": 1}, {"x": null, "width": 1}])")), DecodingError::Kind::valueNotFound,
            {"regions", "Index 1", "x"}},
        {"nested missing key", with("region", Json::parse(R"({"x": 1})")), DecodingError::Kind::keyNotFound, {"region"}},
        {"fraction for an integer", with("passes", 1.5), DecodingError::Kind::dataCorrupted, {"passes"}},
        {"integer overflow", with("passes", 4294967296LL), DecodingError::Kind::dataCorrupted, {"passes"}},
        {"unknown raw value", with("channel", "purple"), DecodingError::Kind::dataCorrupted, {"channel"}},
        {"invalid URL", with("destination_url", "http://exa mple.com"), DecodingError::Kind::dataCorrupted, {"destination_url"}},
        {"empty URL", with("destination_url", ""), DecodingError::Kind::dataCorrupted, {"destination_url"}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        try {
            JsonCoding<Settings>::decode(example.json, {});
            // Reached only when decode returns normally. ADD_FAILURE does not throw, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), example.kind) << error.what();
            EXPECT_EQ(error.codingPath(), example.path) << error.what();
        }
    }
    // A real without a fraction is accepted for an int, so 3.0 reads as 3, while the 1.5 in the
    // table fails.
    EXPECT_EQ(JsonCoding<Settings>::decode(with("passes", 3.0), {}).passes, 3);
    EXPECT_EQ(JsonCoding<Settings>::decode(with("region", Json::parse(R"({"x": 1, "width": 2})")), {}).region, (Region{1, 2}));
}

TEST(KeyedCoding, DecodingNonJsonDataIsDataCorrupted)
{
    for (const char* data : {"", "{", "{\"a\": 1,}", "nan"}) {
        try {
            JSONDecoder().decode<Settings>(data);
            ADD_FAILURE() << data;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << data;
        }
    }
    // An empty array is valid JSON, so this fails later, when Settings needs an object. Only the
    // error type is checked, not its kind.
    EXPECT_THROW(JSONDecoder().decode<Settings>("[]"), DecodingError);
}

TEST(KeyedCoding, RawKeyedDictionariesReadObjectsAndTheAlternatingForm)
{
    const auto decodeLevels = [](const char* gains) { return JSONDecoder().decode<Levels>(QByteArray("{\"gains\": ") + gains + "}").gains; };
    EXPECT_EQ(decodeLevels(R"({"red": 1.5, "blue": 2})"), (std::map<Channel, double>{{Channel::red, 1.5}, {Channel::blue, 2}}));
    // The array form alternates keys and values, so four elements make two entries.
    EXPECT_EQ(decodeLevels(R"(["green", 0.5, "red", 1])"), (std::map<Channel, double>{{Channel::green, 0.5}, {Channel::red, 1}}));
    EXPECT_EQ(decodeLevels("{}"), (std::map<Channel, double>{}));
    // Two good entries do not rescue the third: an unknown key fails the whole dictionary instead
    // of being dropped.
    EXPECT_THROW(decodeLevels(R"({"red": 1.5, "blue": 2, "purple": 3})"), KeyedDecodingContainerError);

    // Gives the kind of the DecodingError thrown. If nothing is thrown the failure is recorded
    // first, and the kind returned after it is only a filler.
    const auto kindOfError = [&](const char* gains) {
        try {
            decodeLevels(gains);
        } catch (const DecodingError& error) {
            return error.kind();
        }
        ADD_FAILURE() << gains;
        return DecodingError::Kind::dataCorrupted;
    };
    // The object form failed (a value of the wrong type), so the array form's error is reported.
    EXPECT_EQ(kindOfError(R"({"red": "high"})"), DecodingError::Kind::typeMismatch);
    // Three elements leave "blue" without a value.
    EXPECT_EQ(kindOfError(R"(["red", 1, "blue"])"), DecodingError::Kind::dataCorrupted);
    // In the array form an unknown key is dataCorrupted, not the separate error type that the
    // object form throws.
    EXPECT_EQ(kindOfError(R"(["purple", 1])"), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(kindOfError("7"), DecodingError::Kind::typeMismatch);
}

TEST(KeyedCoding, JsonCodersHandleRawKeyedDictionariesWithTheirFormatting)
{
    using Gains = std::map<Channel, int>;
    EXPECT_EQ(JSONEncoder().encodeRawKeyedDict(Gains{}), "{}");

    const Gains gains{{Channel::blue, 3}, {Channel::red, 1}};
    // The map itself orders red before blue, by enumerator, so the text below has blue first only
    // because sortedKeys sorts by the written string.
    const QByteArray pretty = JSONEncoder(JSONEncoder::prettyPrinted | JSONEncoder::sortedKeys).encodeRawKeyedDict(gains);
    EXPECT_EQ(pretty.toStdString(), "{\n  \"blue\": 3,\n  \"red\": 1\n}");
    EXPECT_EQ(JSONDecoder().decodeRawKeyDict<Gains>(pretty), gains);
    EXPECT_EQ(JSONDecoder().decodeRawKeyDict<Gains>(R"(["green", 2])"), (std::map<Channel, int>{{Channel::green, 2}}));

    // Read at the top level, an unknown key is reported as JSONDecoderError; nested in a record it
    // was KeyedDecodingContainerError.
    EXPECT_THROW(JSONDecoder().decodeRawKeyDict<Gains>(R"({"red": 1, "cyan": 2})"), JSONDecoderError);
    try {
        JSONDecoder().decodeRawKeyDict<Gains>("\"red\"");
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
    }
}

TEST(KeyedCoding, ARecordEncodesARawKeyedDictionaryUnderItsKeyAsAnObjectOfRawValues)
{
    EXPECT_EQ(JSONEncoder().encode(Levels{}), R"({"gains":{}})");
    const Levels levels{{{Channel::blue, 2}, {Channel::red, 0.5}}};
    const QByteArray pretty = JSONEncoder(JSONEncoder::prettyPrinted | JSONEncoder::sortedKeys).encode(levels);
    // The options reach the nested dictionary as well: its entries are indented by four spaces and
    // sorted.
    EXPECT_EQ(pretty.toStdString(), "{\n  \"gains\": {\n    \"blue\": 2.0,\n    \"red\": 0.5\n  }\n}");
    EXPECT_EQ(JSONDecoder().decode<Levels>(pretty).gains, levels.gains);
}

TEST(KeyedCoding, NonFiniteRealsCannotBeEncoded)
{
    // JSON has no notation for NaN or infinity, so encoding throws, whether the value is a
    // record's field or an array element.
    EXPECT_THROW(JSONEncoder().encode(Region{std::numeric_limits<double>::quiet_NaN(), 1}), EncodingError);
    EXPECT_THROW(JSONEncoder().encode(std::vector<double>{1, std::numeric_limits<double>::infinity()}), EncodingError);
}

TEST(KeyedCoding, ReadersThatNeverThrowGiveNoneForAnUnknownKeyOfANestedRawKeyedDictionary)
{
    const QByteArray unknownKey = R"({"gains": {"red": 1.5, "purple": 3}})";
    auto& store = *platform::UserDefaults::suite("test.coding.tolerant");
    store.setObject("Levels", unknownKey);
    EXPECT_EQ(JSONCodableUDC<Levels>().decode(store, "Levels"), std::nullopt);

    platform::ArchiveCoder archive;
    archive.encodeObject(platform::PropertyListValue(unknownKey), "levels");
    // The text reader takes only a string object, so the same JSON is stored a second time as a
    // QString.
    archive.encodeObject(platform::PropertyListValue(QString::fromUtf8(unknownKey)), "levelsText");
    ArchiveCoderHelpers helpers(archive);
    EXPECT_FALSE(helpers.decodeJSONDecodable<Levels>("levels").has_value());
    EXPECT_FALSE(helpers.decodeJSONString<Levels>("levelsText").has_value());

    // Storing a dictionary with a known key shows that the earlier nullopt came from "purple" and
    // not from the reader or the store.
    store.setObject("Levels", QByteArray(R"({"gains": {"red": 1.5}})"));
    EXPECT_EQ(JSONCodableUDC<Levels>().decode(store, "Levels")->gains, (std::map<Channel, double>{{Channel::red, 1.5}}));
}
