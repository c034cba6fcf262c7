/*
 * Checks what a frame is made of: a URL that gives it its identity, and two dates read when the
 * frame is made. Real files in a temporary folder get chosen modification times, so a test can
 * tell a kept date from one read again. Equality, hashing and coding rest on the URL, while the
 * dates of equal frames may differ.
 */
#include "Vellora/model/TimelapseFrame.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/coding/JSONEncoder.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <filesystem>
#include <thread>
#include <unordered_set>
#include <utility>

#include <sys/time.h>

using vellora::TimelapseFrame;

namespace {

// The first entry is the access time, the second the modification time, both in whole seconds. A
// failed ASSERT leaves just this helper, so the calling test carries on.
void setModificationTime(const std::filesystem::path& path, qint64 secondsSinceEpoch)
{
    const timeval times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

} // namespace

TEST(TimelapseFrame, IdentityIsTheURLAlone)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("IMG_1.jpg");
    // Keeps the date it read on construction; changing the file afterwards does not reach it.
    const TimelapseFrame before(platform::fileURL(path));
    setModificationTime(path, 1'000'000'000);
    const TimelapseFrame after(platform::fileURL(path));

    EXPECT_NE(before.modificationDate(), after.modificationDate());
    EXPECT_EQ(before, after);
    EXPECT_EQ(std::hash<TimelapseFrame>()(before), std::hash<TimelapseFrame>()(after));
    EXPECT_EQ(std::unordered_set<TimelapseFrame>({before, after}).size(), 1u);
    EXPECT_NE(before, TimelapseFrame(platform::fileURL(folder.write("IMG_2.jpg"))));

    // Lists of frames move their frames about; one moved from is still the frame.
    TimelapseFrame moved = after;
    // A move may not empty its source, which is why the url and date of the moved-from frame are
    // read again below.
    const TimelapseFrame taken = std::move(moved);
    EXPECT_EQ(moved.url(), taken.url());
    EXPECT_EQ(moved.modificationDate(), after.modificationDate());
}

TEST(TimelapseFrame, FilenameDropsOnlyTheLastExtension)
{
    const struct {
        const char* path;
        const char* filename;
    } cases[] = {
        {"/f/IMG_0001.jpg", "IMG_0001"},
        {"/f/archive.tar.gz", "archive.tar"},
        {"/f/noextension", "noextension"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TimelapseFrame(QUrl::fromLocalFile(QString::fromUtf8(test.path))).filename(), QString::fromUtf8(test.filename));
}

TEST(TimelapseFrame, DatesComeFromTheFileOrAreTheTimeOfMaking)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("frame.png");
    setModificationTime(path, 1'500'000'000);
    const TimelapseFrame existing(platform::fileURL(path));
    EXPECT_EQ(existing.modificationDate().toSecsSinceEpoch(), 1'500'000'000);
    // The file was born now and modified long ago: the creation date is the
    // birth time where the file system records one, else the modification date.
    const QDateTime birth = QFileInfo(QString::fromStdString(path.string())).birthTime();
    if (birth.isValid()) {
        EXPECT_EQ(existing.creationDate(), birth);
        // The birth time is the moment of this run, well after 1'500'000'000, so a creation date
        // copied from the modification date would fail here.
        EXPECT_GT(existing.creationDate().toSecsSinceEpoch(), 1'500'000'000);
    } else {
        EXPECT_EQ(existing.creationDate(), existing.modificationDate());
    }

    // Taken before the frame is made, so the modification date must lie between two clock
    // readings, whatever the exact moment.
    const QDateTime before = QDateTime::currentDateTime();
    const TimelapseFrame missing(QUrl::fromLocalFile(QStringLiteral("/no/such/frame.jpg")));
    EXPECT_GE(missing.creationDate(), before);
    EXPECT_GE(missing.modificationDate(), before);
    EXPECT_LE(missing.modificationDate(), QDateTime::currentDateTime());
}

TEST(TimelapseFrame, CodesItsURLOnlyAndReadsTheDatesAgain)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("dawn 1.jpg");
    setModificationTime(path, 1'000'000'000);
    const TimelapseFrame frame(platform::fileURL(path));

    const auto json = corvane::JSONEncoder().encode(frame);
    const auto parsed = nlohmann::json::parse(json.begin(), json.end());
    ASSERT_EQ(parsed.size(), 1u);
    // The space in the name makes the encoding visible: the URL is stored ending in
    // "dawn%201.jpg".
    EXPECT_EQ(parsed["url"], platform::fileURL(path).toString(QUrl::FullyEncoded).toStdString());

    // The file changes between encoding and decoding. Getting 1'200'000'000 back, not
    // 1'000'000'000, shows that the date came from disk; the frames still compare equal since the
    // URL is the same.
    setModificationTime(path, 1'200'000'000);
    const auto decoded = corvane::JSONDecoder().decode<TimelapseFrame>(json);
    EXPECT_EQ(decoded, frame);
    EXPECT_EQ(decoded.modificationDate().toSecsSinceEpoch(), 1'200'000'000);

    // A missing url and one of the wrong type are reported by the same exception.
    EXPECT_THROW(corvane::JSONDecoder().decode<TimelapseFrame>(QByteArray("{}")), corvane::DecodingError);
    EXPECT_THROW(corvane::JSONDecoder().decode<TimelapseFrame>(QByteArray(R"({"url": 3})")), corvane::DecodingError);
}

TEST(TimelapseFrame, AllowedTypesAreImageTypes)
{
    ASSERT_EQ(TimelapseFrame::allowedUTITypes().size(), TimelapseFrame::allowedTypes().size());
    for (const auto& type : TimelapseFrame::allowedUTITypes())
        EXPECT_TRUE(type.conforms(corvane::UTIType::image())) << type.identifier().toStdString();
}
