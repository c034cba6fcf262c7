/*
 * Runs real imports over temporary folders and checks which files become frames, in what order,
 * and what the importer reports on the way. The importer takes its recursion and filter settings
 * from the standard defaults, so a test sets these before it calls importFrames. The import then
 * runs on while the event loop turns, and the frames are read from the timelapse once
 * isProcessing() is false. Further tests cover file names that are not UTF-8, state notifications,
 * undo and a large folder.
 */
#include "Vellora/model/FrameImporter.h"

#include "Vellora/model/ProcessState.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/FileWritingProcess.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vellora::FilenameFilterMethod;
using vellora::FrameImporter;
using vellora::SettingsKeys;
using vellora::Timelapse;

namespace {

// Reduces frames to their file names with the extension, which is enough to compare both choice
// and order; the folder a frame came from is lost.
std::vector<std::string> names(const std::vector<vellora::TimelapseFrame>& frames)
{
    std::vector<std::string> result;
    for (const auto& frame : frames)
        result.push_back(frame.url().fileName().toStdString());
    return result;
}

// A folder of frames as a user might pick it: mixed case, a hidden file, a
// text file, a sub-folder, a link back to the top and a folder we may not read.
class FrameImporterTest : public testing::Test {
protected:
    FrameImporterTest()
    {
        for (const char* name : {"IMG_10.jpg", "IMG_9.JPG", "img_2.png", ".hidden.jpg", "notes.txt", "sub/deep.jpg", "locked/inside.jpg"})
            folder.write(name, "not really an image");
        // The link leads back to the folder it lies in, so a recursive scan that followed it would
        // meet the same images again and again.
        std::filesystem::create_directory_symlink(folder.path(), folder.path() / "loop");
        // Permissions are taken away last, because the file inside could not be written afterwards
        // by an ordinary user.
        std::filesystem::permissions(folder.path() / "locked", std::filesystem::perms::none);
    }

    // The preferences live in the shared defaults and outlast the fixture, so they are put back
    // for the tests that run later in the same process.
    ~FrameImporterTest() override { setPreferences(false, FilenameFilterMethod::noFiltering, QString()); }

    static void setPreferences(bool recursive, FilenameFilterMethod method, const QString& pattern)
    {
        const auto preferences = SettingsKeys::standardDefaults();
        preferences.set(SettingsKeys::prefersUseRecursiveImports(), recursive);
        preferences.set(SettingsKeys::preferredImportMatchingMethod(), method);
        preferences.set(SettingsKeys::preferredImportMatchingPattern(), pattern);
    }

    // Imports `urls` into `timelapse` and waits until the import has ended.
    static void importAndWait(const std::shared_ptr<Timelapse>& timelapse, const QList<QUrl>& urls)
    {
        // The importer is held here until the wait is over. The assertion needs a function
        // returning void, which is why importedNames(), with its result, leaves the waiting to
        // this helper; a timeout ends the helper but not its caller.
        const auto importer = FrameImporter::make(timelapse);
        importer->importFrames(urls);
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !importer->isProcessing(); }));
    }

    std::vector<std::string> importedNames(bool recursive, FilenameFilterMethod method, const QString& pattern) const
    {
        // Preferences come first, since the import reads them, and the timelapse is a new one, so
        // that repeated calls in one test do not pile up frames.
        setPreferences(recursive, method, pattern);
        const auto timelapse = std::make_shared<Timelapse>();
        importAndWait(timelapse, {platform::fileURL(folder.path())});
        return names(timelapse->frames());
    }

    vellora_testing::TemporaryFolder folder;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(FrameImporterTest, KeepsImagesByExtensionInFinderOrder)
{
    // Order ignores case and compares digits as numbers: 2, 9, 10. Plain byte order would put both
    // IMG_ names before img_2.png, and IMG_10 before IMG_9. The hidden file, the text file and the
    // images in sub-folders are left out.
    EXPECT_EQ(importedNames(false, FilenameFilterMethod::noFiltering, QString()), (Names{"img_2.png", "IMG_9.JPG", "IMG_10.jpg"}));
}

TEST_F(FrameImporterTest, RecursionFindsDeeperImagesAndEnds)
{
    // Root reads any folder; anyone else is kept out of the locked one.
    const Names expected = ::geteuid() == 0 ? Names{"deep.jpg", "img_2.png", "IMG_9.JPG", "IMG_10.jpg", "inside.jpg"}
                                            : Names{"deep.jpg", "img_2.png", "IMG_9.JPG", "IMG_10.jpg"};
    // Sorting goes by file name and not by path: deep.jpg from "sub" comes first, and inside.jpg,
    // where it can be read, comes after IMG_10.jpg. Each name appears once although the link leads
    // back to the top.
    EXPECT_EQ(importedNames(true, FilenameFilterMethod::noFiltering, QString()), expected);
}

TEST_F(FrameImporterTest, FiltersTheWholeFileNameCaseSensitively)
{
    // The extension is part of the text compared, so the suffix "0.jpg" finds IMG_10.jpg and
    // ".JPG" finds IMG_9.JPG alone. Patterns are not trimmed: a leading space makes " IMG_" match
    // nothing. A regular expression may match anywhere in the name: "_[0-9]\\." needs a single
    // digit between underscore and dot, which IMG_10.jpg lacks. One that does not compile lets no
    // file through.
    const struct {
        FilenameFilterMethod method;
        const char* pattern;
        Names expected;
    } cases[] = {
        {FilenameFilterMethod::matchPrefix, "IMG_", {"IMG_9.JPG", "IMG_10.jpg"}},
        {FilenameFilterMethod::matchPrefix, "", {"img_2.png", "IMG_9.JPG", "IMG_10.jpg"}},
        {FilenameFilterMethod::matchPrefix, " IMG_", {}},
        {FilenameFilterMethod::matchSuffix, ".JPG", {"IMG_9.JPG"}},
        {FilenameFilterMethod::matchSuffix, "0.jpg", {"IMG_10.jpg"}},
        {FilenameFilterMethod::matchSuffix, "", {"img_2.png", "IMG_9.JPG", "IMG_10.jpg"}},
        {FilenameFilterMethod::matchRegex, "^IMG_[0-9]+", {"IMG_9.JPG", "IMG_10.jpg"}},
        {FilenameFilterMethod::matchRegex, "_[0-9]\\.", {"img_2.png", "IMG_9.JPG"}},
        {FilenameFilterMethod::matchRegex, "img", {"img_2.png"}},
        {FilenameFilterMethod::matchRegex, "[unclosed", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pattern);
        EXPECT_EQ(importedNames(false, test.method, QString::fromUtf8(test.pattern)), test.expected);
    }
}

TEST_F(FrameImporterTest, AnInvalidPatternIsReportedOncePerImport)
{
    // Fifty files make the difference visible: a report for each file would print 50 lines where
    // one is expected.
    for (int index = 0; index < 50; ++index)
        folder.write("many/" + std::to_string(index) + ".jpg", "not really an image");
    setPreferences(false, FilenameFilterMethod::matchRegex, QStringLiteral("[unclosed"));
    const auto timelapse = std::make_shared<Timelapse>();
    testing::internal::CaptureStdout();
    importAndWait(timelapse, {platform::fileURL(folder.path() / "many")});
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(timelapse->frames().empty());
    // Counts line ends in whatever reached standard output during the import, so another message
    // printed there would fail the test too.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("invalid regex"), std::string::npos) << output;
}

TEST_F(FrameImporterTest, MatchesThatRunOutOfWorkAreReportedOncePerImport)
{
    // Every long name makes the pattern backtrack until its match is stopped.
    constexpr int stoppedCount = 12;
    // Forty a's can be split into groups for (a+)+ in 2^39 ways, and no c follows in these names,
    // so the match can fail only after trying far too many of them. The number at the end keeps
    // the names distinct.
    for (int index = 0; index < stoppedCount; ++index)
        folder.write("many/" + std::string(40, 'a') + std::to_string(index) + ".jpg", "not really an image");
    // This name matches at once, which shows that the files stopped on do not spoil the result for
    // the others.
    folder.write("many/ac.jpg", "not really an image");
    setPreferences(false, FilenameFilterMethod::matchRegex, QStringLiteral("(a+)+c"));
    const auto timelapse = std::make_shared<Timelapse>();
    testing::internal::CaptureStderr();
    importAndWait(timelapse, {platform::fileURL(folder.path() / "many")});
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(names(timelapse->frames()), (Names{"ac.jpg"}));
    // The whole text is compared, so the count, the quoted pattern and the single line at the end
    // must stay exactly as they are.
    EXPECT_EQ(output, "regex match stopped on " + std::to_string(stoppedCount)
                          + " files for the pattern \"(a+)+c\"; taken as no match\n");
}

TEST_F(FrameImporterTest, FilesAreTakenAsTheyAreAndMissingOnesGiveNothing)
{
    setPreferences(false, FilenameFilterMethod::noFiltering, QString());
    const auto timelapse = std::make_shared<Timelapse>();
    // Of the four URLs, the text file and the missing file give nothing, even though they are
    // named directly. The image is given once by its own URL and once through its folder, which
    // makes the two frames expected below.
    importAndWait(timelapse, {platform::fileURL(folder.path() / "notes.txt"), platform::fileURL(folder.path() / "gone.jpg"),
                              platform::fileURL(folder.path() / "sub/deep.jpg"), platform::fileURL(folder.path() / "sub")});
    // Overlapping URLs are not merged.
    EXPECT_EQ(names(timelapse->frames()), (Names{"deep.jpg", "deep.jpg"}));
}

// Names written by an old camera or copied from a Latin-1 disk: the frames are
// found, dated, shown, exported and restored by their own bytes.
TEST(FrameImporterNames, FramesWhoseNamesAreNoUtf8AreImportedShownAndExported)
{
    const vellora_testing::TemporaryFolder folder;
    // A real picture is needed here, unlike in the fixture's files, because the thumbnail and the
    // export further down decode it.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const std::string latin1 = "caf\xe9.png";
    // The literal is split after \xff because a hex escape takes in as many hex digits as follow,
    // and the d of "dir" is one.
    for (const std::string& name : {std::string("IMG_1.png"), std::string("IMG_2.png"), latin1, std::string("bad\xff" "dir/inside.png")})
        folder.write(name, png.toStdString());
    const auto latin1Path = folder.path() / latin1;
    // A date of its own, so that a date read from the file shows.
    const timespec times[2] = {{978307200, 0}, {978307200, 0}};
    // The path is passed on as its raw bytes. Both entries, access and modification time, get the
    // same value, so the modification date checked below cannot be mistaken for the moment the
    // file was written.
    ASSERT_EQ(::utimensat(AT_FDCWD, latin1Path.c_str(), times, 0), 0);

    const auto timelapse = std::make_shared<Timelapse>();
    const auto importer = FrameImporter::make(timelapse);
    // The second folder is named on its own because this test counts on recursion being off. With
    // it on, inside.png would be found twice, as overlapping URLs are not merged.
    importer->importFrames({platform::fileURL(folder.path()), platform::fileURL(folder.path() / "bad\xff" "dir")});
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !importer->isProcessing(); }));
    std::vector<std::filesystem::path> found;
    for (const auto& frame : timelapse->frames())
        found.push_back(platform::filePath(frame.url()));
    // Paths are sorted so that the check covers which files were found and not their order.
    // Capitals sort before small letters in byte order, which puts the IMG_ files ahead of "bad"
    // and "caf".
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::filesystem::path>{folder.path() / "IMG_1.png", folder.path() / "IMG_2.png", folder.path() / "bad\xff" "dir/inside.png", latin1Path}));

    const auto latin1Frame = std::find_if(timelapse->frames().begin(), timelapse->frames().end(),
        [&](const vellora::TimelapseFrame& frame) { return platform::filePath(frame.url()) == latin1Path; });
    ASSERT_NE(latin1Frame, timelapse->frames().end());
    EXPECT_EQ(latin1Frame->modificationDate().toSecsSinceEpoch(), 978307200);
    EXPECT_EQ(latin1Frame->filename(), QStringLiteral("caf\uFFFD")) << "shown with the character it lacks";
    EXPECT_TRUE(vellora::BitmapDataReader::thumbnailImage(latin1Frame->url(), 64).has_value());
    // The shown name has lost the byte \xe9, so a frame restored from that text would point to no
    // file. The round trip through JSON has to lead back to the original bytes.
    const corvane::Json restorable = corvane::JsonCoding<vellora::TimelapseFrame>::encode(*latin1Frame, {});
    EXPECT_EQ(platform::filePath(corvane::JsonCoding<vellora::TimelapseFrame>::decode(restorable, {}).url()), latin1Path);

    vellora::ProcessStateData job;
    job.status = vellora::ProcessStateData::Status::processing;
    job.frames = timelapse->frames();
    job.timelapseExport.content = vellora::TimelapseExport::Content::images;
    job.timelapseExport.destinationURL = platform::fileURL(folder.path() / "out");
    job.edition.contentEncoding.imageType = vellora::ContentEncoding::ImageType::png;
    job.edition.contentEncoding.resolution = vellora::ContentEncoding::Resolution::Preset::preset720p;
    // The export runs directly in this call, without a runner, so its files can be listed on the
    // next line. The test does not create the "out" folder; the process has to.
    vellora::FileWritingProcess(vellora::ProcessState::make(job)).perform();
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "out" / "frames"))
        written.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order.
    std::sort(written.begin(), written.end());
    // Output files are numbered from 0 and do not carry the source names, so names that are not
    // UTF-8 cannot upset them; four frames give 0 to 3.
    EXPECT_EQ(written, (std::vector<std::string>{"0.png", "1.png", "2.png", "3.png"})) << "every frame rendered";
}

TEST_F(FrameImporterTest, OnlyRegularFilesWithSomethingToReadBecomeFrames)
{
    // Things named like images that hold no picture, beside one that may.
    folder.write("things/photo.jpg", "not really an image");
    // The target is relative to the link's own folder, so this one leads to photo.jpg and counts
    // as a frame under its own name. The loop.jpg link below names itself and resolves to nothing.
    std::filesystem::create_symlink("photo.jpg", folder.path() / "things/link.jpg");
    std::filesystem::create_directory(folder.path() / "things/folder.jpg");
    std::filesystem::create_symlink("loop.jpg", folder.path() / "things/loop.jpg");
    folder.write("things/empty.jpg");
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here,
    // so a scan that simply opened it would hang.
    ASSERT_EQ(::mkfifo((folder.path() / "things/pipe.jpg").c_str(), 0600), 0);
    std::filesystem::permissions(folder.write("things/unreadable.jpg", "kept from us"), std::filesystem::perms::none);
    setPreferences(false, FilenameFilterMethod::noFiltering, QString());
    const auto timelapse = std::make_shared<Timelapse>();
    importAndWait(timelapse, {platform::fileURL(folder.path() / "things")});
    // Root reads any file.
    const Names expected = ::geteuid() == 0 ? Names{"link.jpg", "photo.jpg", "unreadable.jpg"} : Names{"link.jpg", "photo.jpg"};
    EXPECT_EQ(names(timelapse->frames()), expected);
}

TEST_F(FrameImporterTest, ImportsRunningTogetherAnnounceBeginAndEnd)
{
    setPreferences(false, FilenameFilterMethod::noFiltering, QString());
    const auto timelapse = std::make_shared<Timelapse>();
    const auto importer = FrameImporter::make(timelapse);
    std::vector<bool> processingAtPosts;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The observer is bound to this importer as sender, so posts from others are not counted. It
    // refers to local variables and therefore has to be removed before they go.
    const auto token = center.addObserver(FrameImporter::didChangeStateNotification(), importer.get(),
                                          [&](const platform::Notification&) { processingAtPosts.push_back(importer->isProcessing()); });
    importer->importFrames({platform::fileURL(folder.path())});
    importer->importFrames({platform::fileURL(folder.path() / "sub")});
    EXPECT_TRUE(importer->isProcessing());
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !importer->isProcessing(); }));
    center.removeObserver(token);

    // Two begins, then the end of one import while the other still runs, then the last end. The
    // state is already up to date when a post goes out, so just the fourth sees false.
    EXPECT_EQ(processingAtPosts, (std::vector<bool>{true, true, true, false}));
    // Three images from the top folder and one from "sub".
    EXPECT_EQ(timelapse->frames().size(), 4u);
}

TEST_F(FrameImporterTest, UndoRemovesExactlyTheImportedBlock)
{
    setPreferences(false, FilenameFilterMethod::noFiltering, QString());
    const auto timelapse = std::make_shared<Timelapse>();
    timelapse->setFrames({vellora::TimelapseFrame(QUrl::fromLocalFile(QStringLiteral("/earlier/a.jpg")))});
    timelapse->selectFrames({0});
    // Clears what the set-up may have registered, so that the undo below can concern nothing but
    // the import.
    timelapse->undoManager().removeAllActions();

    importAndWait(timelapse, {platform::fileURL(folder.path())});
    EXPECT_EQ(names(timelapse->frames()), (Names{"a.jpg", "img_2.png", "IMG_9.JPG", "IMG_10.jpg"}));
    EXPECT_EQ(timelapse->selection(), platform::IndexSet({0}));

    // One undo takes back the whole block of three, and nothing is left to undo afterwards: an
    // import is a single step. The earlier frame and its selection stay as they were.
    timelapse->undoManager().undo();
    EXPECT_EQ(names(timelapse->frames()), (Names{"a.jpg"}));
    EXPECT_EQ(timelapse->selection(), platform::IndexSet({0}));
    EXPECT_FALSE(timelapse->undoManager().canUndo());
}

TEST_F(FrameImporterTest, AnEmptyResultChangesNothingButStillEnds)
{
    setPreferences(false, FilenameFilterMethod::matchPrefix, QStringLiteral("nothing matches this"));
    const auto timelapse = std::make_shared<Timelapse>();
    const auto importer = FrameImporter::make(timelapse);
    int posts = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    const auto token = center.addObserver(FrameImporter::didChangeStateNotification(), importer.get(), [&](const platform::Notification&) { ++posts; });
    importer->importFrames({platform::fileURL(folder.path())});
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !importer->isProcessing(); }));
    center.removeObserver(token);
    // One post for the begin and one for the end. An import without a result still has to post its
    // end, or a listener would wait for ever, but it leaves no undo step behind.
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(timelapse->frames().empty());
    EXPECT_FALSE(timelapse->undoManager().canUndo());
}

TEST(FrameImporter, ThousandsOfFilesAreImportedWithoutReadingAnImageWhileTheMainThreadTurns)
{
    vellora_testing::TemporaryFolder folder;
    constexpr int fileCount = 5000;
    for (int i = 0; i < fileCount; ++i)
        folder.write("IMG_" + std::to_string(i) + ".jpg", "no pixels here");
    const auto timelapse = std::make_shared<Timelapse>();
    const auto importer = FrameImporter::make(timelapse);

    int turnsDuringScan = 0;
    QTimer ticker;
    // A timer with interval 0 fires whenever the event loop gets round to it. Ticks are counted
    // while the import runs and no frame has arrived, so a scan that blocked the main thread would
    // leave the count at 0.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (importer->isProcessing() && timelapse->frames().empty())
            ++turnsDuringScan;
    });
    ticker.start(0);
    importer->importFrames({platform::fileURL(folder.path())});
    // The call returns before the scan has handed anything over.
    EXPECT_TRUE(timelapse->frames().empty());
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !importer->isProcessing(); }, 30000));
    ticker.stop();

    EXPECT_GT(turnsDuringScan, 0);
    ASSERT_EQ(timelapse->frames().size(), static_cast<std::size_t>(fileCount));
    // Position 10 shows the numeric order: sorted as plain text, IMG_10 would follow IMG_1 at
    // position 2, and the last frame would be IMG_999.
    EXPECT_EQ(timelapse->frames()[9].filename(), QStringLiteral("IMG_9"));
    EXPECT_EQ(timelapse->frames()[10].filename(), QStringLiteral("IMG_10"));
    EXPECT_EQ(timelapse->frames().back().filename(), QStringLiteral("IMG_4999"));
}

TEST(FilenameFilterMethod, RawValuesAndTitles)
{
    const struct {
        FilenameFilterMethod method;
        const char* rawValue;
        const char* title;
    } cases[] = {
        {FilenameFilterMethod::noFiltering, "no_filtering", "No filtering"},
        {FilenameFilterMethod::matchPrefix, "match_prefix", "File name begins with"},
        {FilenameFilterMethod::matchSuffix, "match_suffix", "File name ends with"},
        {FilenameFilterMethod::matchRegex, "match_regex", "File name matches the regular expression"},
    };
    // Checked with ASSERT because the loop uses one index for both lists and must not run past the
    // end of allCases().
    ASSERT_EQ(FilenameFilterMethod::allCases().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(FilenameFilterMethod::allCases()[i], cases[i].method);
        EXPECT_EQ(cases[i].method.rawValue(), QString::fromUtf8(cases[i].rawValue));
        EXPECT_EQ(FilenameFilterMethod::fromRawValue(QString::fromUtf8(cases[i].rawValue)), cases[i].method);
        EXPECT_EQ(cases[i].method.localizedDescription(), QString::fromUtf8(cases[i].title));
    }
    // The enumerator's name is not its raw value, which is written "match_prefix"; unknown text
    // gives no method instead of a default.
    EXPECT_EQ(FilenameFilterMethod::fromRawValue(QStringLiteral("matchPrefix")), std::nullopt);
}
