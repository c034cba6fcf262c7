/*
 * Checks that values survive archiving and that an archive of the wrong class or shape is refused.
 * Marker, a small type with its own SecureCoding, stands beside IndexSet so that each can be asked
 * for in the other's archive. Whole archives go through static functions, which throw ArchiveError
 * on damage; reads by key from a live coder answer a mismatch with nullopt or 0 instead.
 */
#include "Platform/foundation/ArchiveCoder.h"
#include "Platform/foundation/IndexSetSecureCoding.h"

#include <gtest/gtest.h>

using platform::ArchiveCoder;
using platform::ArchiveError;
using platform::IndexSet;
using platform::PropertyListValue;

namespace {

struct Marker {
    QString label;
    double position = 0;
    bool operator==(const Marker&) const = default;
};

} // namespace

template <>
struct platform::SecureCoding<Marker> {
    static constexpr std::string_view className = "Marker";
    static void encode(const Marker& marker, ArchiveCoder& coder)
    {
        // decode must use the same two keys.
        coder.encodeObject(marker.label, "label");
        coder.encodeDouble(marker.position, "position");
    }
    static std::optional<Marker> decode(const ArchiveCoder& coder)
    {
        const auto label = coder.decodeObject("label");
        // A label that is missing or no string refuses the whole marker, while a missing position
        // merely reads as 0.
        if (!label || !label->string())
            return std::nullopt;
        return Marker{*label->string(), coder.decodeDouble("position")};
    }
};

TEST(ArchiveCoder, ArchivedObjectsComeBackOnlyAsTheirOwnClass)
{
    const IndexSet rows{0, 3, 4, 9};
    const QByteArray data = ArchiveCoder::archivedData(rows);
    EXPECT_EQ(ArchiveCoder::unarchivedObject<IndexSet>(data), rows);
    EXPECT_THROW(ArchiveCoder::unarchivedObject<Marker>(data), ArchiveError);

    const Marker marker{QStringLiteral("start"), 1.5};
    EXPECT_EQ(ArchiveCoder::unarchivedObject<Marker>(ArchiveCoder::archivedData(marker)), marker);
    EXPECT_THROW(ArchiveCoder::unarchivedObject<IndexSet>(ArchiveCoder::archivedData(marker)), ArchiveError);
}

TEST(ArchiveCoder, DamagedArchivesAreErrors)
{
    // Builds the archive's JSON around `root`. An empty string leaves the "root" key out
    // altogether, so that the header stands alone.
    const auto archive = [](const char* root) {
        return QByteArray(R"({"$archiver": {"type": "string", "value": "VelloraKeyedArchive"})") + (*root ? ", \"root\": " : "") + root + "}";
    };
    // An archive without a root is valid and holds nothing, which is told apart from damage.
    EXPECT_EQ(ArchiveCoder::unarchivedObject<IndexSet>(archive("")), std::nullopt);
    const auto indexSet = [&](const char* indexes) {
        return archive((std::string(R"({"type": "dictionary", "value": {"$class": {"type": "string", "value": "IndexSet"}, "indexes": )") + indexes
            + "}}")
                           .c_str());
    };
    // Order in the archive doesn't matter: 5, 2 is read as the set {2, 5}.
    EXPECT_EQ(ArchiveCoder::unarchivedObject<IndexSet>(indexSet(R"({"type": "array", "value": [{"type": "integer", "value": 5}, {"type": "integer", "value": 2}]})")),
        (IndexSet{2, 5}));
    // In turn: empty data, no JSON, no header, a root that is no object, a negative index, an
    // index too large, and text in place of the array. 4294967296 is 2^32, which would turn into 0
    // if cut to 32 bits.
    for (const QByteArray& damaged : {
             QByteArray(),
             QByteArray("not an archive"),
             QByteArray(R"({"root": {"type": "integer", "value": 1}})"),
             archive(R"({"type": "integer", "value": 1})"),
             indexSet(R"({"type": "array", "value": [{"type": "integer", "value": -1}]})"),
             indexSet(R"({"type": "array", "value": [{"type": "integer", "value": 4294967296}]})"),
             indexSet(R"({"type": "string", "value": "1,2"})"),
         })
        EXPECT_THROW(ArchiveCoder::unarchivedObject<IndexSet>(damaged), ArchiveError) << damaged.toStdString();
}

TEST(ArchiveCoder, KeyedValuesAndNestedObjects)
{
    ArchiveCoder coder;
    coder.encodeObject(PropertyListValue(QStringLiteral("text")), "Name");
    coder.encodeDouble(2.5, "Zoom");
    coder.encodeSecureObject(IndexSet{1, 2}, "Rows");
    EXPECT_EQ(coder.decodeObject("Name"), PropertyListValue(QStringLiteral("text")));
    EXPECT_EQ(coder.decodeDouble("Zoom"), 2.5);
    EXPECT_EQ(coder.decodeDouble("Missing"), 0);
    // Text under the key reads as 0 just as a missing key does, so a caller can't tell either from
    // a stored 0.
    EXPECT_EQ(coder.decodeDouble("Name"), 0);
    EXPECT_EQ(coder.decodeSecureObject<IndexSet>("Rows"), (IndexSet{1, 2}));
    // Another class gives nullopt here, where unarchivedObject would throw.
    EXPECT_EQ(coder.decodeSecureObject<Marker>("Rows"), std::nullopt);
    EXPECT_EQ(coder.decodeSecureObject<IndexSet>("Name"), std::nullopt);
    // Encoding nullopt under a used key takes the earlier value away.
    coder.encodeObject(std::nullopt, "Name");
    EXPECT_EQ(coder.decodeObject("Name"), std::nullopt);
}
