/*
 * Encodes, decodes, compares and remembers a record by walking one table of its fields. The table
 * pairs each member with its key and with options such as a limit or a fallback, and the record's
 * own encode and decode merely forward to the functions that walk it. The tests then observe what
 * each option changes: which bad input throws and which falls back, which differences are
 * reported, and which values pass through user defaults.
 */
#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Corvane/foundation/coding/RecordFields.h"
#include "Corvane/foundation/defaults/EnumStringUDC.h"
#include "Corvane/foundation/defaults/EvaluedUserDefaultsKey.h"
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Platform/foundation/StringEnumeration.h"
#include "Platform/foundation/ValueLimits.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

namespace {

// The cases and their strings live outside Shade because Shade is still an incomplete type when
// its base template is instantiated, so the base could not read them from there.
struct ShadeCases {
    enum Case { dark, light };
    static constexpr std::array<platform::RawValueCase<Case>, 2> rawValues{{{dark, "dark"}, {light, "light"}}};
    // Ends up as the debug description of the decoding error for an unknown string, as the "grey"
    // test checks.
    static constexpr std::string_view rawValueMismatch = "Raw value mismatch";
};
class Shade : public platform::StringEnumeration<Shade, ShadeCases> {
public:
    using StringEnumeration::StringEnumeration;
};

// Has no rawValueMismatch text, so an enumeration can do without one.
struct SampleKeyCases {
    enum Case { shade, count, scale, note };
    static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{
        {{shade, "shade"}, {count, "count"}, {scale, "scale"}, {note, "note"}}};
};
class SampleKey : public platform::StringEnumeration<SampleKey, SampleKeyCases> {
public:
    using StringEnumeration::StringEnumeration;
};

// The value 7 is also the initial count of Sample, so restoring from an empty store leaves 7
// there.
const EvaluedUserDefaultsKey<IntUDC> lastCount("LastSampleCount", 7);

// A record whose table writes "count" before "shade" and ignores "note" in
// its differences.
struct Sample {
    Shade shade = Shade::dark;
    std::int64_t count = 7;
    double scale = 1;
    QString note;

    static auto fields()
    {
        // The fallback for shade is light while the member starts as dark, so a test can tell a
        // fallback from an untouched field. comparedBy returns true for values that count as
        // equal: 1 and 1.2 differ by 0.2, which is under 0.5, so no difference is reported.
        return std::tuple{
            field(SampleKey(SampleKey::count), &Sample::count)
                .limitedTo([](const std::int64_t& value) { return platform::ValueLimits::deflickeringPasses.contains(value); })
                .rememberedAs(lastCount),
            field(SampleKey(SampleKey::shade), &Sample::shade).tolerant(Shade::light),
            field(SampleKey(SampleKey::scale), &Sample::scale).comparedBy([](const double& a, const double& b) { return std::abs(a - b) < 0.5; }),
            field(SampleKey(SampleKey::note), &Sample::note).notCompared(),
        };
    }
    void encode(KeyedEncoder& encoder) const { recordFields::encode(*this, encoder); }
    // The fresh Sample supplies the starting values that the table's fields are decoded over.
    static Sample decode(const KeyedDecoder& decoder) { return recordFields::decode(decoder, Sample()); }
};

Sample decodeText(const char* text)
{
    return JSONDecoder().decode<Sample>(QByteArray(text));
}

} // namespace

TEST(RecordFieldsTest, EncodesInTableOrderAndDecodesBack)
{
    Sample sample;
    sample.count = 3;
    sample.note = QStringLiteral("n");
    EXPECT_EQ(JSONEncoder().encode(sample), QByteArray(R"({"count":3,"shade":"dark","scale":1.0,"note":"n"})"));
    // The keys arrive in the reverse of the table's order, which shows that fields are found by
    // key and not by position.
    const Sample decoded = decodeText(R"({"note":"n","scale":1.0,"shade":"dark","count":3})");
    EXPECT_EQ(decoded.count, 3);
    EXPECT_EQ(decoded.note, QStringLiteral("n"));
}

TEST(RecordFieldsTest, StrictFieldsFailWithTheirPathTolerantOnesFallBack)
{
    struct Case {
        const char* text;
        DecodingError::Kind kind;
        CodingPath path;
    };
    // Each text spoils one field. The missing count reports the path of the enclosing object, here
    // empty, while the others end in the key. Both 101 and -1 are proper integers outside the
    // limit, hence dataCorrupted and not typeMismatch.
    const Case failures[] = {
        {R"({"shade":"dark","scale":1,"note":""})", DecodingError::Kind::keyNotFound, {}},
        {R"({"count":101,"shade":"dark","scale":1,"note":""})", DecodingError::Kind::dataCorrupted, {"count"}},
        {R"({"count":-1,"shade":"dark","scale":1,"note":""})", DecodingError::Kind::dataCorrupted, {"count"}},
        {R"({"count":"x","shade":"dark","scale":1,"note":""})", DecodingError::Kind::typeMismatch, {"count"}},
        {R"({"count":1,"shade":"dark","scale":null,"note":""})", DecodingError::Kind::valueNotFound, {"scale"}},
    };
    for (const auto& failure : failures) {
        try {
            decodeText(failure.text);
            ADD_FAILURE() << failure.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), failure.kind) << failure.text;
            EXPECT_EQ(error.codingPath(), failure.path) << failure.text;
        }
    }
    // A missing key, an unknown string and a null would each be an error of a different kind in a
    // strict field; the tolerant one answers all three with light.
    EXPECT_EQ(decodeText(R"({"count":1,"scale":1,"note":""})").shade, Shade::light);
    EXPECT_EQ(decodeText(R"({"count":1,"shade":"grey","scale":1,"note":""})").shade, Shade::light);
    EXPECT_EQ(decodeText(R"({"count":1,"shade":null,"scale":1,"note":""})").shade, Shade::light);
}

TEST(RecordFieldsTest, EnumerationMismatchNamesItsOwnError)
{
    try {
        // Decodes a bare JSON string with no record around it, so the tolerant setting of the
        // table plays no part and the error comes through.
        JSONDecoder().decode<Shade>(QByteArray(R"("grey")"));
        ADD_FAILURE();
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
        EXPECT_EQ(error.debugDescription(), "Raw value mismatch");
    }
}

TEST(RecordFieldsTest, DifferencesFollowTheTable)
{
    Sample left;
    Sample right;
    right.scale = 1.2;
    right.note = QStringLiteral("ignored");
    EXPECT_TRUE(recordFields::diff(left, right).empty());
    // The differences in scale and note are still there, yet the set names only the two fields
    // changed here.
    right.count = 8;
    right.shade = Shade::light;
    EXPECT_EQ(recordFields::diff(left, right), (std::set<SampleKey>{SampleKey::count, SampleKey::shade}));
}

TEST(RecordFieldsTest, RememberedFieldsSaveAndRestore)
{
    platform::UserDefaults& store = *platform::UserDefaults::suite("test.record-fields");
    // The suite can keep values from an earlier run, and this test ends with 4 stored. Without
    // clearing it first, the restore below could give 4 instead of 7.
    store.removePersistentDomain(store.suiteName());
    const TypedUserDefaults defaults(store);
    Sample sample;
    recordFields::restoreRemembered(sample, defaults);
    EXPECT_EQ(sample.count, 7);
    sample.count = 4;
    // The table does not mark scale as remembered, so this 9 is not saved and the restored record
    // keeps its initial 1.
    sample.scale = 9;
    recordFields::saveRemembered(sample, defaults);
    Sample restored;
    recordFields::restoreRemembered(restored, defaults);
    EXPECT_EQ(restored.count, 4);
    EXPECT_EQ(restored.scale, 1);
}
