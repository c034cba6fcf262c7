/*
 * Writes values into an ArchiveCoder through the helpers and reads them back, checking that a
 * value comes out only when the stored object has the kind asked for. A read of the wrong kind
 * gives nullopt, but an absent real reads as 0, and bytes that are not an archive of the requested
 * class throw. The JSON cases send a small record through the keyed encoder and keep the result
 * either as bytes or as text. Each test that uses a coder builds its own, so no key carries over
 * from one test to another.
 */
#include "Corvane/foundation/coding/ArchiveCoderHelpers.h"
#include "Platform/foundation/IndexSetSecureCoding.h"

#include <gtest/gtest.h>

#include <limits>

using corvane::ArchiveCoderHelpers;
using platform::ArchiveCoder;
using platform::IndexSet;
using platform::PropertyListValue;

namespace {

struct Section {
    QString name;
    double zoom = 1;
    bool operator==(const Section&) const = default;
    void encode(corvane::KeyedEncoder& container) const
    {
        container.encode("name", name);
        container.encode("zoom", zoom);
    }
    static Section decode(const corvane::KeyedDecoder& container)
    {
        // Starts from the default values; implicitDecode then takes the type to read from the
        // member it fills.
        Section section;
        container.implicitDecode("name", section.name);
        container.implicitDecode("zoom", section.zoom);
        return section;
    }
};

} // namespace

TEST(ArchiveCoderHelpers, KeyedArchivesDecodeOnlyAsTheirClass)
{
    const QByteArray data = ArchiveCoderHelpers::keyedArchive(IndexSet{2, 4});
    EXPECT_EQ(ArchiveCoderHelpers::keyedUnarchive<IndexSet>(data), (IndexSet{2, 4}));
    // The bytes list numbers that an index set could hold, but with no archive around them the
    // read throws instead of building a set.
    EXPECT_THROW(ArchiveCoderHelpers::keyedUnarchive<IndexSet>("[1, 2]"), platform::ArchiveError);
}

TEST(ArchiveCoderHelpers, TypedValuesReadBackOnlyAsTheirKind)
{
    ArchiveCoder coder;
    ArchiveCoderHelpers helpers(coder);
    helpers.encodeString(QStringLiteral("Frames"), "Title");
    helpers.encodeCGFloat(0.75, "Zoom");
    helpers.encodeNSArray({1, QStringLiteral("b")}, "List");
    coder.encodeSecureObject(IndexSet{1}, "Rows");

    EXPECT_EQ(helpers.decodeString("Title"), QStringLiteral("Frames"));
    // Zoom holds a real, so the string read gives nullopt rather than the text of 0.75.
    EXPECT_EQ(helpers.decodeString("Zoom"), std::nullopt);
    EXPECT_EQ(helpers.decodeCGFloat("Zoom"), 0.75);
    // This read has no empty result: an absent key and a stored 0 look the same to the caller.
    EXPECT_EQ(helpers.decodeCGFloat("Missing"), 0);
    EXPECT_EQ(helpers.decodeNSArray("List"), (PropertyListValue::Array{1, QStringLiteral("b")}));
    EXPECT_EQ(helpers.decodeNSArray("Title"), std::nullopt);
    EXPECT_EQ(helpers.decodeCodingObject<IndexSet>("Rows"), IndexSet{1});
    EXPECT_EQ(helpers.decodeCodingObject<IndexSet>("List"), std::nullopt);
}

TEST(ArchiveCoderHelpers, JsonIsKeptAsDataOrAsText)
{
    ArchiveCoder coder;
    ArchiveCoderHelpers helpers(coder);
    const Section section{QStringLiteral("Export"), 2};
    helpers.encodeJSONCodable(section, "AsData");
    helpers.encodeJSONString(section, "AsText");
    // The zoom of 2 is written as 2.0 because the member is a double. Both forms hold the same
    // characters and differ only in being bytes or a string.
    EXPECT_EQ(coder.decodeObject("AsData"), PropertyListValue(QByteArray(R"({"name":"Export","zoom":2.0})")));
    EXPECT_EQ(coder.decodeObject("AsText"), PropertyListValue(QStringLiteral(R"({"name":"Export","zoom":2.0})")));
    EXPECT_EQ(helpers.decodeJSONDecodable<Section>("AsData"), section);
    EXPECT_EQ(helpers.decodeJSONString<Section>("AsText"), section);

    // Each form is read only from its own kind of object.
    EXPECT_EQ(helpers.decodeJSONDecodable<Section>("AsText"), std::nullopt);
    EXPECT_EQ(helpers.decodeJSONString<Section>("AsData"), std::nullopt);
    EXPECT_EQ(helpers.decodeJSONDecodable<Section>("Missing"), std::nullopt);
    // Replaces the object with JSON that parses but has a number for the name and no zoom. The
    // decoding error becomes nullopt and does not reach the caller.
    coder.encodeObject(QByteArray(R"({"name": 3})"), "AsData");
    EXPECT_EQ(helpers.decodeJSONDecodable<Section>("AsData"), std::nullopt);

    // A value JSON cannot hold: the data form leaves no object, the text form leaves the old one.
    const Section unencodable{QStringLiteral("x"), std::numeric_limits<double>::infinity()};
    helpers.encodeJSONCodable(unencodable, "AsData");
    helpers.encodeJSONString(unencodable, "AsText");
    // The key still held the bytes stored above, so nullopt here means that the failed encode
    // removed them.
    EXPECT_EQ(coder.decodeObject("AsData"), std::nullopt);
    EXPECT_EQ(helpers.decodeJSONString<Section>("AsText"), section);
}
