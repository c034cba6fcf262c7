/*
 * Tests what is read out of a media asset: frame rate, size, orientation, creation date and place.
 * Most cases use assets put together in memory from hand-made tracks and metadata items, so each
 * rule for choosing between them can be tried alone. The last test goes through real files: it
 * writes a short movie, patches its track header, loads it, then has ffmpeg copy it with tags
 * added and loads the copy. That test needs ffmpeg on the search path.
 */
#include "Corvane/graphics/AssetExtensions.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using corvane::locationFromISO6709;
using corvane::Orientation;
using platform::Asset;
using platform::AssetTrack;
using platform::MetadataItem;

namespace {

AssetTrack videoTrack(float frameRate, platform::Size size = {}, platform::AffineTransform transform = {})
{
    return {platform::MediaType::video, frameRate, size, transform};
}

// Either list can be left empty, which is how the tests get the results for an asset without
// tracks or metadata.
Asset assetWith(std::vector<AssetTrack> tracks, std::vector<MetadataItem> metadata = {})
{
    return Asset({}, std::move(tracks), std::move(metadata), platform::MediaTime::zero());
}

// Leaving text and date empty gives an item without a readable value; tests then set dataValue to
// imitate an item that holds raw bytes.
MetadataItem item(const char* keySpace, std::string key, std::optional<std::string> text, std::optional<QDateTime> date = {})
{
    MetadataItem result;
    result.keySpace = keySpace;
    result.key = std::move(key);
    result.stringValue = std::move(text);
    result.dateValue = std::move(date);
    return result;
}

// Turns the picture a quarter turn in the movie header (the track header's matrix).
void turnTrackHeader(const std::filesystem::path& movie)
{
    // The file is opened for reading and writing without truncation, since just 20 bytes in its
    // middle are replaced and the other offsets must stay valid.
    std::fstream file(movie, std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto header = bytes.find("tkhd");
    // A fatal assertion leaves this helper but not the calling test, which would go on with an
    // unturned movie.
    ASSERT_NE(header, std::string::npos);
    // The type name follows a 4 byte size field, so the box starts 4 bytes before the match. In a
    // version 0 track header the matrix begins 48 bytes into the box.
    const std::streamoff matrix = static_cast<std::streamoff>(header) - 4 + 48;
    // Matrix entries a to d are big-endian 16.16 fixed point, so 00 01 00 00 is 1.0 and ff ff 00
    // 00 is -1.0.
    const unsigned char turned[12] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    const unsigned char minusOne[4] = {0xff, 0xff, 0, 0};
    // A file stream needs a seek between reading and writing. The read went through the stream
    // buffer directly, so it left no end-of-file flag that would make this seek fail.
    file.seekp(matrix);
    file.write(reinterpret_cast<const char*>(turned), 12);  // a = 0, b = 1, u = 0
    file.write(reinterpret_cast<const char*>(minusOne), 4);  // c = -1
    const unsigned char zero[4] = {0, 0, 0, 0};
    file.write(reinterpret_cast<const char*>(zero), 4);  // d = 0
}

} // namespace

TEST(AssetExtensionsTest, ReadsISO6709Texts)
{
    struct Case {
        QString text;
        std::optional<platform::Location> expected;
    };
    // Latitude has two degree digits and longitude three; further digits before the decimal mark
    // are minutes and seconds. So +4851.5 is 48 + 51.5 / 60 = 48.8583 degrees. A comma works as
    // decimal mark, and altitude, reference system suffix and outer spaces are ignored. Refused
    // are minutes or seconds without a fraction, a missing sign, and values beyond 90 or 180
    // degrees.
    const Case cases[] = {
        {QStringLiteral("+48.8577+002.2950+035.000/"), platform::Location{48.8577, 2.2950}},
        {QStringLiteral("+4851.5-00217.7/"), platform::Location{48 + 51.5 / 60, -(2 + 17.7 / 60)}},
        {QStringLiteral("+485130.5-0021742.5/"), platform::Location{48 + 51.0 / 60 + 30.5 / 3600, -(2 + 17.0 / 60 + 42.5 / 3600)}},
        {QStringLiteral("+48,8577+002,2950/"), platform::Location{48.8577, 2.2950}},
        {QStringLiteral("+48+002/"), platform::Location{48, 2}},
        {QStringLiteral("  -33.8688+151.2093CRSWGS_84/ "), platform::Location{-33.8688, 151.2093}},
        {QStringLiteral("+4851-00217/"), std::nullopt},
        {QStringLiteral("+485130-0021742/"), std::nullopt},
        {QStringLiteral("48.8577+002.2950/"), std::nullopt},
        {QStringLiteral("+99.0+002.0/"), std::nullopt},
        {QStringLiteral("+48.0+190.0/"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto location = locationFromISO6709(c.text);
        // This must be fatal: past it, a present location guarantees that c.expected may be
        // dereferenced.
        ASSERT_EQ(location.has_value(), c.expected.has_value());
        if (location) {
            EXPECT_NEAR(location->latitude, c.expected->latitude, 1e-9);
            EXPECT_NEAR(location->longitude, c.expected->longitude, 1e-9);
        }
    }
    // A four-character prefix is skipped in the first sample. The second differs just in its first
    // character, 1 instead of 0, and makes the text unreadable.
    const QChar prefix[] = {QChar(0), QChar(0x14), QChar(0), QChar(0)};
    EXPECT_TRUE(locationFromISO6709(QString(prefix, 4) + QStringLiteral("+48+002/")).has_value());
    const QChar otherPrefix[] = {QChar(1), QChar(0x14), QChar(0), QChar(0)};
    EXPECT_FALSE(locationFromISO6709(QString(otherPrefix, 4) + QStringLiteral("+48+002/")).has_value());
}

TEST(AssetExtensionsTest, TrackFactsTakeTheLastOrLargestTrack)
{
    // The rate of 0 in the last track does not replace the 30 found before it.
    EXPECT_EQ(corvane::computeFrameRate(assetWith({videoTrack(30), videoTrack(0)})), 30);
    EXPECT_EQ(corvane::computeFrameRate(assetWith({videoTrack(25), videoTrack(30)})), 30);
    EXPECT_EQ(corvane::computeFrameRate(assetWith({})), 0);
    // Width and height are maximised separately, so 1920 x 800 and 1280 x 1080 give 1920 x 1080, a
    // size neither track has.
    EXPECT_EQ(corvane::computeNaturalSize(assetWith({videoTrack(0, {1920, 800}), videoTrack(0, {1280, 1080})})),
              (platform::Size{1920, 1080}));
    EXPECT_EQ(corvane::computeNaturalSize(assetWith({})), (platform::Size{0, 0}));

    struct Case {
        platform::AffineTransform transform;
        std::optional<Orientation> orientation;
    };
    // The linear part decides: a pure quarter turn, half turn or identity has a name, while a
    // scale by 2 has none. The translations that move a turned picture back into view do not
    // prevent a match.
    const Case cases[] = {
        {{1, 0, 0, 1, 0, 0}, Orientation::up},
        {{0, 1, -1, 0, 1080, 0}, Orientation::left},
        {{0, -1, 1, 0, 0, 1920}, Orientation::right},
        {{-1, 0, 0, -1, 1920, 1080}, Orientation::down},
        {{2, 0, 0, 2, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(corvane::computeNaturalOrientation(assetWith({videoTrack(30, {}, c.transform)})), c.orientation);
    // The transform of the first track is returned although a track with the default transform
    // follows it.
    EXPECT_EQ(corvane::computeNaturalTransform(assetWith({videoTrack(30, {}, {0, 1, -1, 0, 5, 0}), videoTrack(30)})),
              (platform::AffineTransform{0, 1, -1, 0, 5, 0}));
}

TEST(AssetExtensionsTest, CreationDateAndLocationFromMetadataItems)
{
    const QDateTime date = QDateTime::fromString(QStringLiteral("2024-05-01T10:20:30Z"), Qt::ISODate);
    // The item whose text is no date does not end the search with an empty result. Its key is
    // written as two literals because a hex escape would otherwise swallow the letters d and a as
    // further digits.
    const Asset dated = assetWith({}, {item("mdta", "title", "x", date),
                                       item("udta", "\xA9" "day", "not a date"),
                                       item("mdta", "com.apple.quicktime.creationdate", "2024", date)});
    EXPECT_EQ(corvane::parseCreationDate(dated), date);
    EXPECT_FALSE(corvane::parseCreationDate(assetWith({})).has_value());

    // This item has bytes and no string, so its place is found just if the bytes are read as text.
    // The two items before it, one from another key space and one holding garbage, must be passed
    // over.
    MetadataItem dataItem = item("udta", "\xA9" "xyz", std::nullopt);
    const std::string text = "+10.5-020.25/";
    dataItem.dataValue = std::vector<std::uint8_t>(text.begin(), text.end());
    const Asset located = assetWith({}, {item("common", "location", "+1+002/"), item("udta", "\xA9" "xyz", "garbage"), dataItem});
    const auto location = corvane::parseLocationFromMetadata(located);
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(*location, (platform::Location{10.5, -20.25}));

    // The byte 0xff cannot occur in UTF-8, so the value is refused as a whole instead of being
    // read up to that point.
    MetadataItem badUtf8 = item("udta", "\xA9" "xyz", std::nullopt);
    badUtf8.dataValue = std::vector<std::uint8_t>{'+', '1', '0', 0xff, '+', '0', '2', '0', '/'};
    EXPECT_FALSE(corvane::locationValue(badUtf8).has_value());
}

TEST(AssetExtensionsTest, ReadsAMovieFile)
{
    vellora_testing::TemporaryFolder folder;
    const auto movie = folder.path() / "turned.mov";
    TestMovie fiveFrames;
    fiveFrames.settings.width = 64;
    fiveFrames.settings.height = 48;
    fiveFrames.frameCount = 5;
    fiveFrames.framesPerSecond = 25;
    // The writer returns an error text, and an empty one means success.
    ASSERT_EQ(writeTestMovie(movie, fiveFrames), "");
    // The patch has to come before loading. It writes the linear part (0, 1, -1, 0), which the
    // orientation table above lists as left.
    turnTrackHeader(movie);
    const auto asset = Asset::load(movie);
    EXPECT_NEAR(corvane::computeFrameRate(*asset), 25, 0.01);
    // The natural size stays 64 x 48 in spite of the quarter turn; width and height are not
    // swapped.
    EXPECT_EQ(corvane::computeNaturalSize(*asset), (platform::Size{64, 48}));
    EXPECT_EQ(corvane::computeNaturalOrientation(*asset), Orientation::left);
    EXPECT_FALSE(corvane::parseLocationFromMetadata(*asset).has_value());

    // The recorder's place and date, as cameras store them in the user data.
    const auto tagged = folder.path() / "tagged.mov";
    QProcess remux;
    // Streams are copied, not encoded again, so the copy differs in its metadata and container and
    // not in its pictures.
    remux.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                           QString::fromStdString(movie.string()), QStringLiteral("-c"), QStringLiteral("copy"),
                                           QStringLiteral("-metadata"), QStringLiteral("location=+48.8577+002.2950+035.000/"),
                                           QStringLiteral("-metadata"), QStringLiteral("creation_time=2024-05-01T10:20:30Z"),
                                           QString::fromStdString(tagged.string())});
    // False if ffmpeg cannot be started or runs longer than 30 seconds.
    ASSERT_TRUE(remux.waitForFinished(30000));
    ASSERT_EQ(remux.exitCode(), 0);
    const auto taggedAsset = Asset::load(tagged);
    EXPECT_EQ(corvane::parseCreationDate(*taggedAsset), QDateTime::fromString(QStringLiteral("2024-05-01T10:20:30Z"), Qt::ISODate));
    const auto location = corvane::parseLocationFromMetadata(*taggedAsset);
    ASSERT_TRUE(location.has_value());
    // The altitude in the tag, +035.000, is read past.
    EXPECT_NEAR(location->latitude, 48.8577, 1e-9);
    EXPECT_NEAR(location->longitude, 2.2950, 1e-9);
}
