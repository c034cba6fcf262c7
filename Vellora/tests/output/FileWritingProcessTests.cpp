/*
 * Runs the file-writing export step on real folders and checks what is left on disk. The first
 * fixture builds one-frame jobs for tables, names, sizes and refusals; the second adds drawn
 * frames, an earlier export to overwrite and a trash to look into. Hooks on the staging folder,
 * the trash reservation and the atomic file writer let a test cancel, kill or disturb an export at
 * a chosen step, and a sweep then finishes or undoes it. Tests that kill or limit a process rerun
 * themselves as a child, which finds the parent's folder through an environment variable.
 */
#include "Vellora/output/FileWritingProcess.h"

#include "Vellora/model/ProcessRunner.h"
#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/ImageFolderStaging.h"
#include "Vellora/output/OutputReservation.h"
#include "Vellora/output/TimelapseWriterFailure.h"
#include "Vellora/tests/output/ExportFolders.h"
#include "Vellora/tests/output/FolderItems.h"
#include "Vellora/tests/output/OutputTestFixtures.h"
#include "Vellora/tests/output/ScopedDataHome.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/Rect.h"
#include "Platform/foundation/TrashReservation.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/WriterLock.h"
#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"
#include "testing/CompressedJpeg.h"
#include "testing/CutWithEndMarker.h"
#include "testing/EventLoop.h"
#include "testing/FrameFileName.h"
#include "testing/NamedPipe.h"
#include "testing/PreloadInChildren.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QScopeGuard>
#include <QtCore/QSize>
#include <QtCore/QStandardPaths>
#include <QtCore/QSysInfo>
#include <QtGui/QImage>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using vellora::ContentEncoding;
using vellora::FileWritingProcess;
using vellora::ImageFolderStaging;
using vellora::ProcessState;
using vellora::ProcessStateData;
using vellora::TimelapseExport;
using vellora::TimelapseFrame;
using vellora::TimelapseWriterError;
using output_test::contents;
using output_test::endedProcessId;
using output_test::folderChecksums;
using output_test::folderContents;
using output_test::overwritingFolderJob;
using output_test::trashedFolders;
using vellora_testing::folderItems;

namespace fs = std::filesystem;

namespace {

// Runs the work and gives the kind of export error it threw. Another exception type passes through
// to the test, and work that throws nothing records a failure first; the enumerator returned then
// merely gives the caller a value to compare, since the test has already failed.
TimelapseWriterError errorCase(const std::function<void()>& work)
{
    try {
        work();
    } catch (const vellora::TimelapseWriterFailure& failure) {
        return failure.error();
    }
    ADD_FAILURE() << "no export error";
    return TimelapseWriterError::invalidAdaptorQueue;
}

// A folder in which nobody may create anything: without write permission,
// and, for the superuser whom permissions do not stop, immutable too.
class UnwritableFolder {
public:
    // The permission bits come first and the immutable flag last, because an immutable folder
    // refuses a change of its mode. Whether the flag was set is remembered: on a file system
    // without such flags the folder is protected by its mode alone, which does not hold the
    // superuser back.
    explicit UnwritableFolder(fs::path folder) : path(std::move(folder))
    {
        fs::create_directories(path);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
        if (::geteuid() == 0)
            immutable = setImmutable(true);
    }
    ~UnwritableFolder()
    {
        // The reverse order of the constructor: the flag has to go before the mode can change, and
        // without write permission an ordinary user could not empty the folder when the temporary
        // one is removed.
        if (immutable)
            setImmutable(false);
        fs::permissions(path, fs::perms::owner_all);
    }

    // What the system says to creating a file inside; empty when it allows it.
    std::string refusal() const
    {
        // Asks the system by trying instead of judging by the mode, since the answer depends on
        // the user and the file system. Tests look for this text in the message of an export, and
        // skip themselves when it is empty; the probe is removed again so that it does not count
        // as an item.
        const auto probe = path / "probe";
        const int descriptor = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return std::strerror(errno);
        ::close(descriptor);
        ::unlink(probe.c_str());
        return {};
    }

    const fs::path path;

private:
    bool setImmutable(bool on) const
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // Reads the flags, changes the one bit and writes them back, so other flags of the folder
        // survive. The comma expression puts the change between the two calls; when opening or
        // reading fails, the && stops before anything is written and the result is false.
        const bool set = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0
            && (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL, ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
        if (descriptor >= 0)
            ::close(descriptor);
        return set;
    }

    // True only after the flag was really set, so the destructor does not try to clear a flag that
    // was never put there.
    bool immutable = false;
};

// The table of a job with the one frame `makeState` gives it.
constexpr char oneRowTable[] = "index,url,original_luminance,expected_luminance,delta_luminance\n0,file:///frames/0.jpg,,,0.0\n";

class FileWritingProcessTest : public testing::Test {
protected:
    // A job of one frame (a file that is never read unless a test draws it).
    std::shared_ptr<ProcessState> makeState(TimelapseExport::Content content, std::optional<QString> filename = std::nullopt, bool overrides = false)
    {
        ProcessStateData data;
        data.status = ProcessStateData::Status::processing;
        data.frames = {TimelapseFrame(QUrl::fromLocalFile(QStringLiteral("/frames/0.jpg")))};
        data.timelapseExport.content = content;
        data.timelapseExport.filename = std::move(filename);
        data.timelapseExport.overridesFiles = overrides;
        data.timelapseExport.destinationURL = platform::fileURL(folder.path());
        // A preset gives the output size without looking at a frame, which matters because the
        // frame's path need not exist. With the size of the frame itself the job would have to
        // read it.
        data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::preset1080p;
        return ProcessState::make(data);
    }

    vellora_testing::TemporaryFolder folder;
};

TEST_F(FileWritingProcessTest, TheTableHasExactlyTheExpectedBytes)
{
    const auto state = makeState(TimelapseExport::Content::tables);
    const auto frame = [](const char* path) { return TimelapseFrame(QUrl::fromLocalFile(QString::fromUtf8(path))); };
    state->mutate([&](ProcessStateData& data) {
        data.frames = {frame("/frames/a b.jpg"), frame("/frames/b,c.jpg"), frame("/frames/new\nline.jpg"), frame("/frames/d.jpg"), frame("/frames/e.jpg")};
        // The luminance maps are keyed by frame URL and have gaps: frames 0 and 4 have both
        // values, 1 and 3 only the measured one and 2 neither, so the rows cover filled and empty
        // columns. The paths cover a space, a comma and a line break, which could split a row of a
        // comma-separated file.
        data.originalLuminances = {{data.frames[0].url(), 0.42}, {data.frames[1].url(), 0.5}, {data.frames[3].url(), 0.00001}, {data.frames[4].url(), 1.0}};
        data.expectedLuminances = {{data.frames[0].url(), 0.45}, {data.frames[4].url(), 1.0}};
    });
    FileWritingProcess(state).perform();

    QFile expected(QStringLiteral(":/VelloraOutputTests/fixtures/expected-table.csv"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const auto data = state->data();
    ASSERT_TRUE(data.tableFileURL);
    EXPECT_EQ(platform::lastPathComponent(*data.tableFileURL), QStringLiteral("tables.csv"));
    EXPECT_EQ(contents(platform::filePath(*data.tableFileURL)), expected.readAll().toStdString());
    EXPECT_EQ(data.progress, 1.0);
    EXPECT_EQ(data.step, ProcessStateData::Step::exporting);
}

TEST_F(FileWritingProcessTest, TableNumbersAreTheShortestRoundTrip)
{
    // A table number must read back as the same double with as few digits as that takes. So 0.42 -
    // 0.45 keeps its binary remainder as -0.030000000000000027, a whole number keeps one decimal,
    // 1 becoming 1.0, and small values change to the exponent form: 0.0001 is still written out
    // while 0.00001 becomes 1e-05.
    for (const auto& [value, text] : std::vector<std::pair<double, const char*>>{{0.5, "0.5"}, {1, "1.0"}, {0, "0.0"}, {0.0001, "0.0001"},
                                                                                 {0.00001, "1e-05"}, {0.000015, "1.5e-05"}, {-0.5, "-0.5"},
                                                                                 {0.42 - 0.45, "-0.030000000000000027"}, {-0.00002, "-2e-05"}})
        EXPECT_EQ(FileWritingProcess::tableNumber(value), QString::fromLatin1(text)) << text;
}

TEST_F(FileWritingProcessTest, AJobWithoutFramesFailsBeforeItTouchesTheDestination)
{
    // An earlier export of every kind, which an overwriting export would replace.
    folder.write("tables.csv", "earlier table");
    folder.write("video.mov", "earlier movie");
    folder.write("frames/0.png", "earlier frame");
    folder.write("frames/1.png", "earlier frame");
    using Content = TimelapseExport::Content;
    for (const auto& [content, error] : std::vector<std::pair<Content, TimelapseWriterError>>{
             {Content::tables, TimelapseWriterError::invalidTableFileData},
             {Content::images, TimelapseWriterError::imageGenerationFailed},
             {Content::video, TimelapseWriterError::imageGenerationFailed}}) {
        SCOPED_TRACE(TimelapseExport::Content(content).rawText());
        const auto state = makeState(content, std::nullopt, true);
        // The frames are removed after the state is made, so the job is otherwise complete, with
        // overwriting allowed: if the check for frames came after the output was prepared, the
        // earlier files could be gone or replaced.
        state->mutate([](ProcessStateData& data) { data.frames = {}; });
        try {
            // As the job runner runs a step.
            FileWritingProcess process(state);
            process.refuseUnworkableSettings();
            process.perform();
            ADD_FAILURE() << "an export without frames must fail";
        } catch (const vellora::TimelapseWriterFailure& failure) {
            EXPECT_EQ(failure.error(), error);
            EXPECT_NE(std::string(failure.what()).find("no frames"), std::string::npos) << failure.what();
        }
        const auto data = state->data();
        EXPECT_FALSE(data.tableFileURL || data.framesFolderURL || data.videoFileURL);
        // The earlier items are still there, and no numbered variant, reservation or temporary has
        // appeared beside them; a listing by name catches these where a look at the contents would
        // not.
        EXPECT_EQ(folderItems(folder.path()), (std::vector<std::string>{"frames", "tables.csv", "video.mov"}));
        EXPECT_EQ(folderItems(folder.path() / "frames"), (std::vector<std::string>{"0.png", "1.png"}));
        EXPECT_EQ(contents(folder.path() / "tables.csv"), "earlier table");
    }
}

TEST_F(FileWritingProcessTest, BaseNamesStayOneComponentInsideTheDestination)
{
    // Every dot, slash and control character becomes one dash and the rest stays, blanks included;
    // a missing or blank name falls back to the default. For ../../etc/passwd each ../ gives three
    // dashes, so the result starts with six, followed by etc-passwd. With no separator and no dot
    // left, the name can neither leave the destination nor bring an extension of its own.
    for (const auto& [filename, expected] : std::vector<std::pair<std::optional<QString>, QString>>{
             {std::nullopt, "tables"},
             {QStringLiteral(" \n"), "tables"},
             {QStringLiteral("a.b.c"), "a-b-c"},
             {QStringLiteral(" Night.Sky "), " Night-Sky "},
             {QStringLiteral("../../etc/passwd"), "------etc-passwd"},
             {QStringLiteral(".."), "--"},
             {QStringLiteral("bell\arow\x01"), "bell-row-"},
         }) {
        const auto state = makeState(TimelapseExport::Content::tables, filename);
        EXPECT_EQ(FileWritingProcess(state).baseName(QStringLiteral("tables")), expected);
    }
    const auto state = makeState(TimelapseExport::Content::tables, QStringLiteral("../out/x"));
    FileWritingProcess(state).perform();
    EXPECT_EQ(folderItems(folder.path()), std::vector<std::string>{"---out-x.csv"});
}

TEST_F(FileWritingProcessTest, RenderingSizesFollowTheResolution)
{
    using Resolution = ContentEncoding::Resolution;
    struct Case {
        Resolution resolution;
        bool preview;
        platform::Size size;
    };
    // An export that is no preview gets its height rounded down to an even number, while the width
    // stays as asked: 1001 x 721 becomes 1001 x 720, and 1921 x 1080 stays as it is. The 1080p and
    // 720p presets stand for 1920 x 1080 and 1280 x 720.
    for (const auto& [resolution, preview, size] : std::vector<Case>{
             {Resolution::Preset::preset1080p, false, {1920, 1080}},
             {Resolution::custom(1001, 721), false, {1001, 720}},
             {Resolution::custom(1920, 1081), false, {1920, 1080}},
             {Resolution::custom(1921, 1080), false, {1921, 1080}},
             {Resolution::Preset::preset720p, true, {1280, 720}},
             {Resolution::custom(1000, 2000), true, {1000, 2000}},
         }) {
        const auto state = makeState(TimelapseExport::Content::tables);
        state->mutate([&](ProcessStateData& data) {
            data.edition.contentEncoding.resolution = resolution;
            data.isPreview = preview;
        });
        FileWritingProcess process(state);
        process.computeRenderingSize();
        EXPECT_EQ(state->data().renderingSize, size) << resolution.rawValue().toStdString();
    }
}

TEST_F(FileWritingProcessTest, AnEmptySizeFailsAndStaysStored)
{
    // One row, which an even height leaves none of.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::white);
    const auto dotPath = folder.path() / "dot.png";
    ASSERT_TRUE(dot.save(QString::fromStdString(dotPath.string())));
    const auto state = makeState(TimelapseExport::Content::tables);
    state->mutate([&](ProcessStateData& data) {
        data.frames = {TimelapseFrame(platform::fileURL(dotPath))};
        data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::noChange;
    });
    FileWritingProcess process(state);
    // With the frame's own size kept, 1 x 1 becomes 1 x 0 once the height is even. The empty size
    // is stored although the call fails, and a stored size is not computed again, which is why the
    // second call returns without an error.
    EXPECT_EQ(errorCase([&] { process.computeRenderingSize(); }), TimelapseWriterError::invalidVideoImageSize);
    EXPECT_EQ(state->data().renderingSize, (platform::Size{1, 0}));
    EXPECT_NO_THROW(process.computeRenderingSize()) << "settled once per run";

    // A size a user may ask for that leaves no row once the height is made even.
    const auto thin = makeState(TimelapseExport::Content::video);
    thin->mutate([](ProcessStateData& data) { data.edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(100, 1); });
    try {
        FileWritingProcess(thin).computeRenderingSize();
        ADD_FAILURE() << "a 100 x 1 frame has no even height";
    } catch (const vellora::TimelapseWriterFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Invalid video image size: a frame of 100 x 1 pixels is too small: an export needs at least 1 x 2");
    }
}

TEST_F(FileWritingProcessTest, NoDestinationIsAnInvalidDestination)
{
    const auto state = makeState(TimelapseExport::Content::tables);
    state->mutate([](ProcessStateData& data) { data.timelapseExport.destinationURL.reset(); });
    EXPECT_EQ(errorCase([&] { FileWritingProcess(state).perform(); }), TimelapseWriterError::invalidDestination);
    EXPECT_EQ(TimelapseWriterError(TimelapseWriterError::invalidDestination).description(), QStringLiteral("Invalid destination"));

    const auto images = makeState(TimelapseExport::Content::images);
    images->mutate([](ProcessStateData& data) { data.timelapseExport.destinationURL.reset(); });
    // Choosing the folder on its own tolerates a missing destination and leaves the URL unset,
    // whereas performing the export above reports it. Code that calls this step must therefore not
    // take a frames folder for granted.
    FileWritingProcess(images).prepareFramesFolderURL();
    EXPECT_FALSE(images->data().framesFolderURL);
}

TEST_F(FileWritingProcessTest, ExistingItemsAreReplacedOnlyWhenRegularFilesAndAllowed)
{
    folder.write("tables.csv", "old");
    folder.write("tables (0).csv", "older");
    fs::create_directory(folder.path() / "dir.csv");
    folder.write("elsewhere.txt", "not ours");
    fs::create_symlink(folder.path() / "elsewhere.txt", folder.path() / "link.csv");

    // Overwrite off: the numbered variants, in order.
    auto process = FileWritingProcess(makeState(TimelapseExport::Content::tables));
    // The names tables.csv and tables (0).csv are taken, so the first call gives number 1. The
    // second gives 2 although no table has been written in between: asking for an output URL also
    // takes the name, so that two exports running at once do not get the same one.
    EXPECT_EQ(platform::lastPathComponent(process.outputURL(platform::fileURL(folder.path()), "tables.csv")), "tables (1).csv");
    EXPECT_EQ(platform::lastPathComponent(process.outputURL(platform::fileURL(folder.path()), "tables.csv")), "tables (2).csv");

    // Overwrite on: a regular file is the destination itself (replaced once
    // written); a folder or a link is never deleted nor followed.
    auto overriding = FileWritingProcess(makeState(TimelapseExport::Content::tables, std::nullopt, true));
    EXPECT_EQ(platform::lastPathComponent(overriding.outputURL(platform::fileURL(folder.path()), "tables.csv")), "tables.csv");
    EXPECT_EQ(contents(folder.path() / "tables.csv"), "old") << "nothing is deleted before the new file is complete";
    EXPECT_EQ(platform::lastPathComponent(overriding.outputURL(platform::fileURL(folder.path()), "dir.csv")), "dir (0).csv");
    EXPECT_EQ(platform::lastPathComponent(overriding.outputURL(platform::fileURL(folder.path()), "link.csv")), "link (0).csv");
    EXPECT_TRUE(fs::is_directory(folder.path() / "dir.csv"));
    EXPECT_EQ(contents(folder.path() / "elsewhere.txt"), "not ours");

    // The whole road: an overwriting export replaces the old table.
    FileWritingProcess(makeState(TimelapseExport::Content::tables, std::nullopt, true)).perform();
    EXPECT_EQ(contents(folder.path() / "tables.csv"), oneRowTable);
}

TEST_F(FileWritingProcessTest, WhatAKilledExportLeftIsRemovedByTheNextOneIntoTheFolder)
{
    // Leftovers are told apart by process: one id belongs to a child that has ended, the other to
    // this test, which stands for an export still at work. Most files below carry one or the other
    // in their names or contents.
    const auto ended = std::to_string(endedProcessId());
    const auto running = std::to_string(::getpid());
    using Content = TimelapseExport::Content;
    // Whatever the kind of the next export.
    for (const auto content : {Content::video, Content::tables, Content::images}) {
        SCOPED_TRACE(TimelapseExport::Content(content).rawText());
        // Each kind starts from an empty folder, since the round before leaves an output of its
        // own and the files that its sweep had to spare.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        // A killed export: its reservation under the movie's name, its partial
        // movie and the partial frames of a frames folder.
        folder.write("video.mov", "vellora reservation " + ended + "\n");
        folder.write(".video.mov." + ended + ".0123456789abcdef.partial", "half a movie");
        folder.write(".frames-0.png." + ended + ".0123456789abcdef.partial", "a frame");
        folder.write(".frames-2.png." + ended + ".0123456789abcdef.partial." + ended + ".Ab12Cd", "a frame being named");
        // Its frames folder: staged frames with their free lock and the
        // record naming their folder, and the lock alone in the folder it
        // reserved.
        const auto staging = ".frames." + ended + ".0123456789abcdef.partial";
        folder.write(staging + "/0.png", "a staged frame");
        folder.write(staging + "/1.png." + ended + ".Ab12Cd", "a staged frame being named");
        folder.write(staging + "/.vellora-export.lock", "");
        folder.write(staging + "/.vellora-export.record", staging + '\0');
        folder.write("frames/.vellora-export.lock", ended + "\nvellora\n" + QSysInfo::machineHostName().toStdString() + "\n");
        // Another export still running, whose writer holds the locks, and files that only look alike.
        folder.write("other.mov", "vellora reservation " + running + "\n");
        folder.write(".other.mov." + running + ".0123456789abcdef.partial", "being written");
        folder.write(".frames-1.png." + running + ".0123456789abcdef.partial", "being written");
        folder.write(".frames-3.png." + ended + ".0123456789abcdef.partial." + running + ".Ab12Cd", "being named");
        folder.write(".shots." + running + ".0123456789abcdef.partial/0.png", "being staged");
        folder.write("shots/.vellora-export.lock", "being locked");
        // The sweep runs in this same process and must still find these locks held, so a lock has
        // to exclude other openings of the file and not merely other processes. The list lives
        // until the end of the round; a lock let go earlier would turn its file into a leftover.
        // One of the names starts with the ended process's id and is kept for its lock all the
        // same.
        std::vector<platform::WriterLock> held;
        for (const std::string& name : {std::string("other.mov"), ".other.mov." + running + ".0123456789abcdef.partial",
                 ".frames-1.png." + running + ".0123456789abcdef.partial",
                 ".frames-3.png." + ended + ".0123456789abcdef.partial." + running + ".Ab12Cd",
                 ".shots." + running + ".0123456789abcdef.partial/.vellora-export.lock", std::string("shots/.vellora-export.lock")}) {
            auto lock = platform::WriterLock::acquire(folder.path() / name);
            ASSERT_TRUE(lock) << name;
            held.push_back(std::move(*lock));
        }
        // A file counts as a reservation when the reservation line is all it holds. The text after
        // the line makes this one a document of the user's, and the partial file below lacks the
        // process id that a leftover's name carries.
        folder.write("notes.txt", "vellora reservation " + ended + "\nand more");
        folder.write(".clip.mov.0123456789abcdef.partial", "no process named");

        const auto state = makeState(content);
        FileWritingProcess process(state);
        // The three calls are made whatever the kind of export, and the expected list has room for
        // one output: the two that do not match the content must return without creating anything.
        // The sweep has happened by the time they are through.
        process.prepareVideoFileURL();
        process.prepareTableFileURL();
        process.prepareFramesFolderURL();
        const std::string own = content == Content::video ? "video.mov" : content == Content::tables ? "tables.csv" : "frames";
        std::vector<std::string> expected{".clip.mov.0123456789abcdef.partial",
                                          ".frames-1.png." + running + ".0123456789abcdef.partial",
                                          ".frames-3.png." + ended + ".0123456789abcdef.partial." + running + ".Ab12Cd",
                                          ".other.mov." + running + ".0123456789abcdef.partial",
                                          ".shots." + running + ".0123456789abcdef.partial",
                                          "notes.txt",
                                          "other.mov",
                                          "shots",
                                          own};
        // The comparison is by position, and the place of the export's own output in the sorted
        // list depends on its name, so the list is sorted once it is complete.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderItems(folder.path()), expected);
        if (content == Content::video) {
            EXPECT_EQ(contents(folder.path() / "video.mov"), "vellora reservation " + running + "\n") << "reserved by this export";
        }
        if (content == Content::images) {
            EXPECT_EQ(platform::lastPathComponent(*state->data().framesFolderURL), "frames") << "the killed export's name is free again";
        }
    }
}

TEST_F(FileWritingProcessTest, AReadOnlyFileIsNeverReplaced)
{
    // The same refusal for the table, a movie and an image of a folder.
    for (const char* name : {"tables.csv", "video.mov", "frames/0.png"}) {
        SCOPED_TRACE(name);
        const auto path = folder.write(name, "protected");
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // The name and folder are handed to outputURL directly, so a table job can stand in for
        // the other kinds. There is no skip for the superuser, for whom opening the file would
        // succeed: the refusal must come from the permission bits themselves.
        FileWritingProcess process(makeState(TimelapseExport::Content::tables, std::nullopt, true));
        try {
            process.outputURL(platform::fileURL(path.parent_path()), QString::fromStdString(path.filename().string()));
            ADD_FAILURE() << "a read-only file was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Existing file " + path.string() + " is not writable");
        }
        EXPECT_EQ(contents(path), "protected");
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }

    // The whole road: the export fails and the old table stays.
    const auto state = makeState(TimelapseExport::Content::tables, std::nullopt, true);
    EXPECT_THROW(FileWritingProcess(state).perform(), std::runtime_error);
    EXPECT_EQ(contents(folder.path() / "tables.csv"), "protected");
}

TEST_F(FileWritingProcessTest, AnUnwritableDestinationGivesTheSystemsReason)
{
    const UnwritableFolder locked(folder.path() / "locked");
    const std::string refusal = locked.refusal();
    if (refusal.empty())
        GTEST_SKIP() << "this file system lets anyone write anywhere";
    using Content = TimelapseExport::Content;
    for (const auto content : {Content::tables, Content::images, Content::video}) {
        // The second destination does not exist yet and would have to be created inside the
        // folder, so the refusal can meet the export at making a folder as well as at making a
        // file. Both must carry the system's own words.
        for (const auto& destination : {locked.path, locked.path / "inside"}) {
            SCOPED_TRACE(std::string(TimelapseExport::Content(content).rawText()) + " in " + destination.string());
            const auto state = makeState(content);
            state->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(destination); });
            try {
                FileWritingProcess(state).perform();
                ADD_FAILURE() << "nothing can be written there";
            } catch (const std::exception& error) {
                EXPECT_NE(std::string(error.what()).find(refusal), std::string::npos) << error.what();
            }
        }
    }
}

TEST_F(FileWritingProcessTest, AFileSystemWithoutInodesLeftGivesTheReasonOfTheFailedCreate)
{
    const auto disk = folder.path() / "disk";
    fs::create_directory(disk);
    // The limit of 64 inodes runs out long before the megabyte does, since the empty filler files
    // take no data. A later failure to create something therefore has one cause, reported with the
    // same error number as a full disk, ENOSPC.
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m,nr_inodes=64") != 0)
        GTEST_SKIP() << "mounting a small file system needs privileges";
    // An earlier export's frames, which the next one overwrites.
    fs::create_directory(disk / "frames");
    // Runs until a create is refused, so it does not depend on how many inodes the file system
    // uses for itself.
    for (int index = 0;; ++index) {
        const auto filler = disk / ("filler-" + std::to_string(index));
        const int descriptor = ::open(filler.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor < 0)
            break;
        ::close(descriptor);
    }
    // Overwriting, the export locks the earlier frames folder; beside it, it
    // makes a folder of its own, for which no inode is left either.
    for (const bool overrides : {true, false}) {
        SCOPED_TRACE(overrides ? "over the earlier frames" : "beside them");
        const auto state = makeState(TimelapseExport::Content::images, std::nullopt, overrides);
        state->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(disk); });
        try {
            FileWritingProcess(state).perform();
            ADD_FAILURE() << "no inode is left for the lock";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(std::strerror(ENOSPC)), std::string::npos) << error.what();
        }
    }
    ::umount(disk.c_str());
}

TEST_F(FileWritingProcessTest, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyFrameIsRead)
{
    // The frame is never read: the refusal comes before the job's first step.
    using Content = TimelapseExport::Content;
    for (const auto& [content, name] : {std::pair{Content::tables, "tables.csv"}, {Content::video, "video.mov"}}) {
        SCOPED_TRACE(name);
        const auto path = folder.write(name, "protected");
        fs::permissions(path, fs::perms::owner_read);
        FileWritingProcess process(makeState(content, std::nullopt, true));
        try {
            process.refuseUnworkableSettings();
            ADD_FAILURE() << "a read-only output was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "Existing file " + path.string() + " is not writable");
        }
        EXPECT_EQ(contents(path), "protected");
        // Not replacing it, the export writes a numbered variant beside it.
        FileWritingProcess beside(makeState(content));
        EXPECT_NO_THROW(beside.refuseUnworkableSettings());
    }

    // An earlier frames folder nothing may be created in, refused with the
    // system's reason before any frame, and by the writer's lock all the same.
    const UnwritableFolder frames(folder.path() / "frames");
    const std::string refusal = frames.refusal();
    if (refusal.empty())
        GTEST_SKIP() << "this file system lets anyone write anywhere";
    // Both calls meet the same refusal but at different places: the early check reports that it
    // cannot write into the folder, while perform, called without that check, fails when it takes
    // the lock. The two messages show which of them spoke.
    try {
        FileWritingProcess(makeState(Content::images, std::nullopt, true)).refuseUnworkableSettings();
        ADD_FAILURE() << "an unwritable frames folder was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write into " + frames.path.string() + ": " + refusal);
    }
    try {
        FileWritingProcess(makeState(Content::images, std::nullopt, true)).perform();
        ADD_FAILURE() << "nothing can be written into the frames folder";
    } catch (const vellora::TimelapseWriterFailure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Invalid frames folder url: cannot lock " + frames.path.string() + ": " + refusal);
    }

    // A writable earlier frames folder in a destination nothing may be
    // created in, where the new frames would be staged.
    fs::create_directories(folder.path() / "locked" / "frames");
    // The inner folder is made first, while the outer one still accepts it. It stays writable
    // itself, so the refusal has to come from the folder around it.
    const UnwritableFolder locked(folder.path() / "locked");
    const auto intoLocked = makeState(Content::images, std::nullopt, true);
    intoLocked->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(locked.path); });
    try {
        FileWritingProcess(intoLocked).refuseUnworkableSettings();
        ADD_FAILURE() << "an unwritable destination of a frames folder was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot write into " + locked.path.string() + ": " + locked.refusal());
    }
}

TEST_F(FileWritingProcessTest, EveryTableNameThatFitsTheFolderIsWritten)
{
    // The longest names leave no room for a temporary name made by adding to them.
    for (const std::size_t length : {240u, 245u, 251u, 255u}) {
        // Four of the characters are the extension, and each n is one byte, so the file name has
        // exactly the given length; 255 bytes is the usual limit for one name on Linux. A
        // temporary called after the target with a suffix added would pass that limit.
        const QString base(static_cast<qsizetype>(length - 4), u'n');
        const auto state = makeState(TimelapseExport::Content::tables, base);
        FileWritingProcess(state).perform();
        const auto written = folder.path() / (base.toStdString() + ".csv");
        EXPECT_EQ(contents(written), oneRowTable) << length;
    }
    EXPECT_EQ(folderItems(folder.path()).size(), 4u) << "no temporary is left behind";
}

TEST_F(FileWritingProcessTest, AnImageFolderIsChosenOnceWithAFreeName)
{
    folder.write("frames/0.png", "old");
    const auto fresh = makeState(TimelapseExport::Content::images);
    // Without overwriting, the folder is created together with the choice of its name, which keeps
    // the name from a second export. With overwriting, the existing folder is chosen as it is,
    // unless the name is a link, which is left alone and gets a numbered neighbour.
    FileWritingProcess(fresh).prepareFramesFolderURL();
    EXPECT_EQ(platform::lastPathComponent(*fresh->data().framesFolderURL), "frames (0)");
    EXPECT_TRUE(fs::is_directory(folder.path() / "frames (0)"));

    const auto overriding = makeState(TimelapseExport::Content::images, std::nullopt, true);
    FileWritingProcess(overriding).prepareFramesFolderURL();
    EXPECT_EQ(platform::lastPathComponent(*overriding->data().framesFolderURL), "frames");

    fs::create_symlink(folder.path() / "frames", folder.path() / "linked");
    const auto linked = makeState(TimelapseExport::Content::images, QStringLiteral("linked"), true);
    FileWritingProcess(linked).prepareFramesFolderURL();
    EXPECT_EQ(platform::lastPathComponent(*linked->data().framesFolderURL), "linked (0)") << "a link is never followed";
}

TEST_F(FileWritingProcessTest, AFailedWriteLeavesNothingUnderTheFinalName)
{
    const auto disk = folder.path() / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a small file system needs privileges";
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Each block is flushed at once, so the loop ends at the block that no longer fits and not
        // when a buffer happens to be written.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    folder.write("disk/tables.csv", "kept");
    const auto state = makeState(TimelapseExport::Content::tables);
    // With no luminance filled in, a row of this table takes 29 to 35 bytes, so 2000 of them come
    // to 67,780 bytes. That is more than the 65,536 bytes of the whole file system, so the table
    // could not fit even if the filler were not there.
    std::vector<TimelapseFrame> frames;
    for (int i = 0; i < 2000; ++i)
        frames.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(i)));
    state->mutate([&](ProcessStateData& data) {
        data.timelapseExport.destinationURL = platform::fileURL(disk);
        data.frames = frames;
    });
    try {
        FileWritingProcess(state).perform();
        ADD_FAILURE() << "a full disk must fail the table";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOSPC)), std::string::npos) << error.what();
    }
    // The listing has to be taken before the unmount, which makes the small file system and its
    // items disappear.
    const auto items = folderItems(disk);
    ::umount(disk.c_str());
    EXPECT_EQ(items, (std::vector<std::string>{"filler", "tables.csv"})) << "the reservation is removed, the old file kept";
}

TEST(FileWritingProcessLimitTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile)
{
    // The write runs in a child process (this test run again) under a
    // file-size limit, which needs no privilege; the folder is the parent's.
    constexpr char folderVariable[] = "VELLORA_FILE_SIZE_LIMIT_FOLDER";
    // The variable tells the two runs of this test apart. The parent does not find it, makes the
    // folder and sets it; the child inherits it, leaves the optional empty and works in the
    // parent's folder. Without that, the child would make a folder of its own, and the parent
    // would later look at one that nothing had been written to.
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        parentFolder->write("tables.csv", "kept");
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path disk = qEnvironmentVariable(folderVariable).toStdString();
    const auto writeUnderLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process; with the
        // signal ignored the write fails with EFBIG instead, which is the failure under test. The
        // table of 2000 rows is about four times the 16,384 bytes allowed.
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 16384;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ProcessStateData data;
        data.status = ProcessStateData::Status::processing;
        data.timelapseExport.content = TimelapseExport::Content::tables;
        data.timelapseExport.destinationURL = platform::fileURL(disk);
        data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::preset1080p;
        std::vector<TimelapseFrame> frames;
        for (int i = 0; i < 2000; ++i)
            frames.emplace_back(QUrl::fromLocalFile(QStringLiteral("/frames/%1.jpg").arg(i)));
        data.frames = std::move(frames);
        // The child answers with its exit code: 0 when the export failed for the system's reason,
        // 2 when it failed for another one and 1 when it did not fail. _Exit ends it at once,
        // without running destructors or the rest of the test.
        try {
            FileWritingProcess(ProcessState::make(data)).perform();
        } catch (const std::exception& error) {
            // The failure names the system's reason.
            std::_Exit(std::string_view(error.what()).find(std::strerror(EFBIG)) != std::string_view::npos ? 0 : 2);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(writeUnderLimit(), testing::ExitedWithCode(0), "");
    // Left set, the variable would make a repeated run of this test in the same process take
    // itself for the child and look for a folder that is gone.
    qunsetenv(folderVariable);
    EXPECT_EQ(folderItems(disk), std::vector<std::string>{"tables.csv"}) << "the reservation is removed";
    EXPECT_EQ(contents(disk / "tables.csv"), "kept");
}

} // namespace

namespace {

// Works in three folders under the temporary one: in/ for the drawn frames, out/ for the export
// under test and reference/ for the same job exported alone. The sources are shared, so drawing a
// new job overwrites the frames of the one before; an earlier export has to be finished before the
// job that replaces it is made.
class ImageFolderTest : public FileWritingProcessTest {
protected:
    // Plain 4:3 frames of 80 x 60, their colour set by `shade`; the ones
    // listed as broken are not images.
    std::shared_ptr<ProcessState> imageJob(int frameCount, ContentEncoding::ImageType type, const std::vector<int>& broken = {}, int shade = 0)
    {
        const auto state = makeState(TimelapseExport::Content::images);
        std::vector<TimelapseFrame> frames;
        for (int i = 0; i < frameCount; ++i) {
            const auto path = folder.path() / "in" / vellora_testing::frameFileName(i);
            fs::create_directories(path.parent_path());
            // A broken frame is written under a name spelt out here and a good one under the
            // helper's, and the two have to agree on f0.png, f1.png and so on, because the job
            // lists the helper's path.
            if (std::find(broken.begin(), broken.end(), i) != broken.end()) {
                folder.write("in/f" + std::to_string(i) + ".png", "not a picture");
            } else {
                QImage image(80, 60, QImage::Format_RGB32);
                // The red channel tells neighbouring frames of a job apart, 0, 20, 40 and so on,
                // and the green one tells jobs apart: the earlier export is drawn with 150 and the
                // one that replaces it with 100.
                image.fill(qRgb(20 * i, 100 + shade, 200));
                image.save(QString::fromStdString(path.string()));
            }
            frames.emplace_back(platform::fileURL(path));
        }
        state->mutate([&](ProcessStateData& data) {
            data.frames = frames;
            data.edition.contentEncoding.imageType = type;
            data.timelapseExport.destinationURL = platform::fileURL(folder.path() / "out");
        });
        return state;
    }

    // An earlier export of `frameCount` PNG frames in out/frames, with a file
    // of the photographer's beside them; gives what the folder holds.
    std::map<std::string, std::string> earlierExport(int frameCount)
    {
        // Clearing the trash as well makes the name frames free there, which the tests that look
        // at files/frames afterwards rely on. The shade of 50 makes the earlier frames differ from
        // those of overwritingJob.
        fs::remove_all(folder.path() / "out");
        fs::remove_all(trash());
        FileWritingProcess(imageJob(frameCount, ContentEncoding::ImageType::png, {}, 50)).perform();
        folder.write("out/frames/notes.txt", "the photographer's");
        return folderContents(framesFolder());
    }

    // An overwriting job of `frameCount` frames unlike the earlier ones, and
    // what it writes when exported alone elsewhere.
    std::pair<std::shared_ptr<ProcessState>, std::map<std::string, std::string>> overwritingJob(int frameCount,
                                                                                                const std::vector<int>& broken = {})
    {
        const auto state = imageJob(frameCount, ContentEncoding::ImageType::png, broken);
        state->mutate([](ProcessStateData& data) { data.timelapseExport.overridesFiles = true; });
        std::map<std::string, std::string> reference;
        fs::remove_all(folder.path() / "reference");
        if (broken.empty()) {
            // The reference comes from a copy of the job data with another destination, so a
            // difference found later comes from overwriting and not from the rendering. A job with
            // a broken frame has none, as its export would fail; its map stays empty.
            auto alone = state->data();
            alone.timelapseExport.destinationURL = platform::fileURL(folder.path() / "reference");
            FileWritingProcess(ProcessState::make(alone)).perform();
            reference = folderContents(folder.path() / "reference" / "frames");
        }
        return {state, reference};
    }

    fs::path framesFolder() const { return folder.path() / "out" / "frames"; }
    // The variable is read at each call, so a test that points the data home elsewhere for a while
    // gets the trash of that place.
    fs::path trash() const { return fs::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "Trash"; }
};

TEST_F(ImageFolderTest, EachFormatWritesNumberedFilesOfTheOutputSize)
{
    using ImageType = ContentEncoding::ImageType;
    std::string heicUnavailable;
    for (const auto& [type, extension] : std::vector<std::pair<ImageType, std::string>>{
             {ImageType::png, "png"}, {ImageType::jpg, "jpg"}, {ImageType::tiff, "tiff"}, {ImageType::heic, "heic"}}) {
        fs::remove_all(folder.path() / "out");
        const auto state = imageJob(3, type);
        try {
            FileWritingProcess(state).perform();
        } catch (const vellora::TimelapseWriterFailure& failure) {
            // HEIC needs an HEVC encoder, which a system may lack.
            ASSERT_EQ(type, ImageType::heic) << failure.what();
            EXPECT_EQ(failure.error(), TimelapseWriterError::imageDataCreationFailed);
            heicUnavailable = failure.what();
            continue;
        }
        const auto framesFolder = folder.path() / "out" / "frames";
        EXPECT_EQ(folderItems(framesFolder), (std::vector<std::string>{"0." + extension, "1." + extension, "2." + extension}));
        // A frame of 80 x 60 scaled by 24 covers the width at 1920 x 1440, and 360 rows are cut
        // away. Looking at the last of the three files shows that the size holds beyond the first
        // frame.
        const auto size = vellora::BitmapDataReader::imageSize(platform::fileURL(framesFolder / ("2." + extension)));
        ASSERT_TRUE(size) << extension;
        EXPECT_EQ(*size, (platform::Size{1920, 1080})) << "fill crops to the output size: " << extension;
        EXPECT_NEAR(state->data().progress, 1.0, 1e-9);
    }
    if (!heicUnavailable.empty())
        GTEST_SKIP() << "HEIC not checked, no HEVC encoder here: " << heicUnavailable;
}

TEST_F(ImageFolderTest, AQuarterTurnKeepsTheWholeFrameSize)
{
    // 80 x 60 turned left is 60 x 80: rounded, never truncated to 59.
    for (const auto rotation : {vellora::ImageTransform::Rotation::left, vellora::ImageTransform::Rotation::right}) {
        const auto state = imageJob(1, ContentEncoding::ImageType::png);
        state->mutate([&](ProcessStateData& data) {
            data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::noChange;
            data.edition.imageTransform.rotation = rotation;
        });
        FileWritingProcess(state).computeRenderingSize();
        EXPECT_EQ(state->data().renderingSize, (platform::Size{60, 80}));
    }
}

TEST_F(ImageFolderTest, ACropOfATurnedFrameIsTheCropDrawnOnTheTurnedFrame)
{
    using Transform = vellora::ImageTransform;
    // 640 x 400, every pixel a colour of its own.
    QImage photo(640, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, 64 * (x / 256) + 128 * (y / 256)));
    }
    const auto photoPath = folder.path() / "photo.png";
    ASSERT_TRUE(photo.save(QString::fromStdString(photoPath.string())));
    // The photo exported as a PNG at its own size, turned and flipped, with
    // the crop region when there is one.
    const auto exported = [&](Transform::Rotation rotation, Transform::Flip flip, std::optional<platform::Rect> region) {
        // Emptying out/ first makes each export land in frames/0.png, so the path can be fixed.
        // Both pictures go through the same conversion to RGB32, so that a comparison of the two
        // looks at their pixels and not at the format a file was read back in.
        fs::remove_all(folder.path() / "out");
        const auto state = makeState(TimelapseExport::Content::images);
        state->mutate([&](ProcessStateData& data) {
            data.frames = {TimelapseFrame(platform::fileURL(photoPath))};
            data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::noChange;
            data.edition.contentEncoding.imageType = ContentEncoding::ImageType::png;
            data.edition.imageTransform.rotation = rotation;
            data.edition.imageTransform.flip = flip;
            data.edition.imageTransform.cropRegion = region;
            data.timelapseExport.destinationURL = platform::fileURL(folder.path() / "out");
        });
        FileWritingProcess(state).perform();
        return QImage(QString::fromStdString((framesFolder() / "0.png").string())).convertToFormat(QImage::Format_RGB32);
    };
    // Drawn over the frame as shown, y up: 5 % from the left, 10 % from the
    // bottom, half the width and 60 % of the height.
    const platform::Rect region{0.05, 0.1, 0.5, 0.6};
    for (const auto rotation : {Transform::Rotation::left, Transform::Rotation::right, Transform::Rotation::none}) {
        for (const auto flip : {Transform::Flip::none, Transform::Flip::horizontal, Transform::Flip::vertical, Transform::Flip::bothAxes}) {
            SCOPED_TRACE(std::string(Transform::Rotation(rotation).rawText()) + " " + std::string(Transform::Flip(flip).rawText()));
            const QImage shown = exported(rotation, flip, std::nullopt);
            const QSize shownSize = rotation == Transform::Rotation::none ? QSize(640, 400) : QSize(400, 640);
            ASSERT_EQ(shown.size(), shownSize);
            // The region counts y from the bottom and the picture from the top, so the top edge is
            // 1 - maxY. Unturned, at 640 x 400, the region gives x 32, y 0.3 * 400 = 120 and 320 x
            // 240 pixels; turned, at 400 x 640, it gives x 20, y 192 and 200 x 384. Both heights
            // are even, so the export does not trim a row.
            const QRect drawn(qRound(region.minX() * shownSize.width()), qRound((1 - region.maxY()) * shownSize.height()),
                              qRound(region.width() * shownSize.width()), qRound(region.height() * shownSize.height()));
            const QImage cropped = exported(rotation, flip, region);
            EXPECT_EQ(cropped.size(), drawn.size());
            EXPECT_TRUE(cropped == shown.copy(drawn)) << "the crop holds what the region covers, unscaled";
        }
    }
}

TEST_F(ImageFolderTest, ACutShortJpegFailsTheExportWithItsReasonWhateverTheCrop)
{
    const auto whole = output_test::noiseJpeg(640, 400);
    auto cut = whole;
    cut.resize(cut.size() / 2);
    // The place of the cut decides the step that fails. A file that ends within its first 100
    // bytes gives no picture at all and fails as the image is generated, while one cut in its
    // pixel data fails later, as the bitmap is made. The variants with an end marker look finished
    // and are told by the data running out before the marker.
    const std::vector<std::uint8_t> cutInHeader(whole.begin(), whole.begin() + 100);
    // Kinds the JPEG library's compressor makes and the application's encoder does not.
    using Coding = vellora_testing::JpegCoding;
    const auto ink = vellora_testing::compressedJpeg(vellora_testing::noiseSamples(640, 400, 4), 640, 400, {.colours = Coding::Colours::cmyk});
    const auto arithmetic = vellora_testing::compressedJpeg(vellora_testing::noiseSamples(640, 400, 3), 640, 400, {.arithmetic = true});
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        TimelapseWriterError error;
        const char* reason; // the decoder's words
    } frames[] = {
        {"cut.jpg", cut, TimelapseWriterError::imageBitmapCreationFailed, "Premature end of input file"},
        {"cut-then-marked.jpg", vellora_testing::cutWithEndMarker(whole), TimelapseWriterError::imageBitmapCreationFailed,
         "Corrupt JPEG data: premature end of data segment"},
        {"cut-in-header.jpg", cutInHeader, TimelapseWriterError::imageGenerationFailed, "Premature end of input file"},
        {"cmyk-cut-then-marked.jpg", vellora_testing::cutWithEndMarker(ink), TimelapseWriterError::imageBitmapCreationFailed,
         "Corrupt JPEG data: premature end of data segment"},
        {"arithmetic-cut-then-marked.jpg", vellora_testing::cutWithEndMarker(arithmetic), TimelapseWriterError::imageBitmapCreationFailed,
         "Corrupt JPEG data: premature end of data segment"},
    };
    // The crops keep rows near the top, which come first in the file and can be decoded before the
    // cut is reached. Their pixels may therefore be whole, and the export must fail all the same
    // instead of delivering a picture from a damaged source.
    const std::optional<platform::Rect> crops[] = {
        std::nullopt,
        platform::Rect{0, 0.5, 1, 0.5},     // the top half, y up
        platform::Rect{0.5, 0.8, 0.5, 0.2}, // a corner of the top rows
    };
    using Resolution = ContentEncoding::Resolution;
    // The size of the frame's own, which the frame gives, and a preset.
    const Resolution resolutions[] = {Resolution::Preset::noChange, Resolution::Preset::preset1080p};
    // Five files, two sizes and three crops make 30 exports. For one file each combination must
    // end with the same error and reason, because the failure belongs to the file and not to the
    // way it is drawn.
    for (const auto& [name, bytes, error, reason] : frames) {
        const QUrl frame = output_test::writtenFile(folder, name, bytes);
        for (const auto& resolution : resolutions) {
            for (const auto& crop : crops) {
                SCOPED_TRACE(std::string(name) + " " + resolution.rawValue().toStdString() + " "
                    + std::to_string(crop ? crop->origin.y : -1));
                fs::remove_all(folder.path() / "out");
                const auto state = makeState(TimelapseExport::Content::images);
                state->mutate([&](ProcessStateData& data) {
                    data.frames = {TimelapseFrame(frame)};
                    data.edition.contentEncoding.resolution = resolution;
                    data.edition.imageTransform.cropRegion = crop;
                    data.timelapseExport.destinationURL = platform::fileURL(folder.path() / "out");
                });
                try {
                    FileWritingProcess(state).perform();
                    ADD_FAILURE() << "a cut-short frame was exported";
                } catch (const vellora::TimelapseWriterFailure& failure) {
                    // As any frame that fails: which frame, in the decoder's words.
                    EXPECT_EQ(failure.error(), error);
                    const std::string what = failure.what();
                    EXPECT_NE(what.find("frame 0 (" + platform::filePath(frame).string() + "): "), std::string::npos) << what;
                    EXPECT_TRUE(what.ends_with(std::string(": ") + reason)) << what;
                }
                EXPECT_TRUE(folderItems(folder.path() / "out").empty()) << "no frame of a failed export";
            }
        }
    }
    // The same kinds whole export under every crop.
    for (const auto& [name, bytes] : {std::pair{"cmyk.jpg", ink}, std::pair{"arithmetic.jpg", arithmetic}}) {
        const QUrl frame = output_test::writtenFile(folder, name, bytes);
        for (const auto& crop : crops) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(crop ? crop->origin.y : -1));
            fs::remove_all(folder.path() / "out");
            const auto state = makeState(TimelapseExport::Content::images);
            state->mutate([&](ProcessStateData& data) {
                data.frames = {TimelapseFrame(frame)};
                data.edition.contentEncoding.resolution = Resolution::Preset::noChange;
                data.edition.imageTransform.cropRegion = crop;
                data.timelapseExport.destinationURL = platform::fileURL(folder.path() / "out");
            });
            FileWritingProcess(state).perform();
            EXPECT_EQ(folderItems(folder.path() / "out" / "frames"), std::vector<std::string>{"0.jpg"});
        }
    }
}

TEST_F(ImageFolderTest, AnotherExportBesideAnOldOneGetsAFolderOfItsOwn)
{
    folder.write("out/frames/0.jpg", "old");
    const auto state = imageJob(2, ContentEncoding::ImageType::jpg);
    FileWritingProcess(state).perform();
    EXPECT_EQ(folderItems(folder.path() / "out" / "frames (0)"), (std::vector<std::string>{"0.jpg", "1.jpg"}));
    EXPECT_EQ(contents(folder.path() / "out" / "frames" / "0.jpg"), "old");
}

TEST_F(ImageFolderTest, AFolderWhoseNameIsNoUtf8GetsItsFramesInPlaceAndAnExportOverThem)
{
    // The byte e9 is a letter in Latin-1 and no valid UTF-8 when a blank follows. A path that went
    // through a text conversion could come out changed, and the frames would land in another
    // folder, which the listing of the parent folder below would show.
    const auto destination = folder.path() / "caf\xe9 shots";
    for (const bool overrides : {false, true}) {
        // The second round overwrites what the first one wrote, so the odd name passes through
        // both ways of putting frames in place, into a new folder and over an earlier one.
        const auto state = imageJob(2, ContentEncoding::ImageType::png, {}, overrides ? 30 : 0);
        state->mutate([&](ProcessStateData& data) {
            data.timelapseExport.destinationURL = platform::fileURL(destination);
            data.timelapseExport.overridesFiles = overrides;
        });
        FileWritingProcess(state).perform();
        ASSERT_TRUE(state->data().framesFolderURL);
        EXPECT_EQ(platform::filePath(*state->data().framesFolderURL), destination / "frames") << "overwriting: " << overrides;
    }
    EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing left beside the frames";
    EXPECT_EQ(folderItems(destination / "frames"), (std::vector<std::string>{"0.png", "1.png"}));
    EXPECT_EQ(folderItems(folder.path()), (std::vector<std::string>{"caf\xe9 shots", "in"})) << "nothing written anywhere else";
    // The second export put the frames of the first one into the trash. Removing them leaves the
    // name frames free there, which the next test expects without clearing the trash itself.
    fs::remove_all(trash());
}

TEST_F(ImageFolderTest, AnOverwritingExportTakesTheFoldersPlaceKeepsOtherFilesAndTrashesTheEarlierFrames)
{
    for (int i = 0; i < 10; ++i)
        folder.write("out/frames/" + std::to_string(i) + ".png", "old " + std::to_string(i));
    folder.write("out/frames/3.jpg", "old jpg");
    folder.write("out/frames/notes.txt", "the photographer's");
    folder.write("out/frames/07.png", "not numbered by an export");
    const auto earlier = folderContents(framesFolder());
    // Three new frames replace an export of ten. Numbered pictures count as an earlier export's
    // whatever their format, so 3.png to 9.png and 3.jpg go away too and no old frame follows the
    // new ones. The text file stays, and so does 07.png, as an export numbers without leading
    // zeros.
    auto [state, reference] = overwritingJob(3);
    FileWritingProcess(state).perform();
    EXPECT_EQ(state->data().status, ProcessStateData::Status::completed);
    reference["notes.txt"] = "the photographer's";
    reference["07.png"] = "not numbered by an export";
    EXPECT_EQ(folderContents(framesFolder()), reference);
    EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"}) << "nothing staged is left";

    // Moved, never deleted: the earlier frames are in the trash, as a folder
    // the trash can put back.
    auto trashed = earlier;
    // Between them the folder and the trash hold each earlier item once: the two kept above are
    // taken out of the snapshot, and what remains must be in the trash byte for byte.
    trashed.erase("notes.txt");
    trashed.erase("07.png");
    EXPECT_EQ(folderContents(trash() / "files" / "frames"), trashed);
    const auto information = contents(trash() / "info" / "frames.trashinfo");
    EXPECT_TRUE(information.starts_with("[Trash Info]\nPath=" + QUrl::toPercentEncoding(QString::fromStdString(framesFolder().string()), "/").toStdString()
                                        + "\nDeletionDate="))
        << information;

    // The next one takes a free name in the trash.
    FileWritingProcess(overwritingJob(3).first).perform();
    // These are the three frames of the export above, not the ten old ones: the name frames is
    // taken in the trash, so the second folder is called frames.2 and the two are not merged.
    EXPECT_EQ(folderItems(trash() / "files" / "frames.2"), (std::vector<std::string>{"0.png", "1.png", "2.png"}));
}

TEST_F(ImageFolderTest, ACancelOrAFailureLeavesTheEarlierExportWholeAndNothingElse)
{
    // Static because the hook below captures nothing and has to reach the job it cancels. It is
    // reset after use, so the job does not live on until the program ends.
    static std::shared_ptr<ProcessState> cancelled;
    const auto expectEarlierExportWhole = [&](const std::map<std::string, std::string>& earlier) {
        EXPECT_EQ(folderContents(framesFolder()), earlier);
        EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"});
        EXPECT_FALSE(fs::exists(trash() / "files" / "frames"));
    };

    {
        SCOPED_TRACE("a frame that cannot be read");
        const auto earlier = earlierExport(8);
        const auto state = overwritingJob(6, {3}).first;
        EXPECT_EQ(errorCase([&] { FileWritingProcess(state).perform(); }), TimelapseWriterError::imageGenerationFailed);
        expectEarlierExportWhole(earlier);
    }
    {
        SCOPED_TRACE("a cancel once every frame is written");
        const auto earlier = earlierExport(8);
        cancelled = overwritingJob(6).first;
        // At this step the new frames are complete but not yet in place. The cancel must be
        // noticed between the two, and it ends the export without an exception: perform returns,
        // the status stays cancelled and no error is recorded.
        ImageFolderStaging::stepReached = [](ImageFolderStaging::Step step) {
            if (step == ImageFolderStaging::Step::framesStaged)
                cancelled->mutate([](ProcessStateData& data) { data.status = ProcessStateData::Status::cancelled; });
        };
        FileWritingProcess(cancelled).perform();
        ImageFolderStaging::stepReached = nullptr;
        EXPECT_EQ(cancelled->data().status, ProcessStateData::Status::cancelled);
        EXPECT_TRUE(cancelled->data().errors.empty());
        expectEarlierExportWhole(earlier);
        cancelled.reset();
    }
    {
        SCOPED_TRACE("a cancel while frames are written");
        // Many small frames: far more than are made ahead, so the cancel
        // lands while frames are still being written however fast the
        // machine is.
        const auto earlier = earlierExport(8);
        const auto state = overwritingJob(60).first;
        // The runner starts the job itself, so the status goes back to configuring, where the
        // direct calls above use a job that is already processing.
        state->mutate([](ProcessStateData& data) {
            data.status = ProcessStateData::Status::configuring;
            data.edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(160, 120);
        });
        const auto runner = vellora::ProcessRunner::make(state, {vellora::ProcessRunner::step<FileWritingProcess>()});
        bool ended = false;
        state->onEnd([&] { ended = true; });
        ASSERT_TRUE(runner->perform());
        // Waits for the first progress or for the end, so a job that fails early does not use up
        // the 30 seconds. The second wait lets the job end before the test leaves, since the
        // callback writes to a local variable.
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return state->data().progress > 0 || ended; }, 30'000));
        runner->cancel();
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ended; }, 30'000));
        EXPECT_EQ(state->data().status, ProcessStateData::Status::cancelled);
        EXPECT_TRUE(state->data().errors.empty());
        expectEarlierExportWhole(earlier);
    }
}

TEST_F(ImageFolderTest, ATrashThatCannotTakeTheEarlierFramesFailsTheExportBeforeAnythingMoves)
{
    // A working folder of its own, which no other test writes into meanwhile.
    const auto previousWorkingFolder = fs::current_path();
    const auto workingFolder = folder.path() / "working";
    fs::create_directories(workingFolder);
    fs::current_path(workingFolder);
    const auto backToWorkingFolder = qScopeGuard([&] { fs::current_path(previousWorkingFolder); });
    const auto workingItems = folderItems(workingFolder);
    // The earlier export is made before the data home is redirected and before a case spoils the
    // trash, because its helper clears the trash of the data home in force.
    const auto earlier = earlierExport(4);
    struct Case {
        const char* name;
        std::function<bool()> makeTrash; // false: the case cannot be made here
        std::function<void()> undo;
        int reason;
    };
    const auto trashFolder = folder.path() / "data" / "Trash";
    const std::vector<Case> cases{
        {"a plain file", [&] { return !folder.write("data/Trash", "not a folder").empty(); }, [&] { fs::remove(trashFolder); }, ENOTDIR},
        {"read-only",
         [&] {
             fs::create_directories(trashFolder / "files");
             fs::create_directories(trashFolder / "info");
             // A read-only bind mount takes two calls: the first ignores the read-only flag, and
             // the remount applies it. Even the superuser then gets EROFS, whereas permission bits
             // alone would not stop that user. The folder is mounted on itself, so its path stays
             // the one the export uses.
             return ::geteuid() == 0 && ::mount(trashFolder.c_str(), trashFolder.c_str(), nullptr, MS_BIND, nullptr) == 0
                 && ::mount(nullptr, trashFolder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         },
         [&] { ::umount(trashFolder.c_str()); }, EROFS},
    };
    const output_test::ScopedDataHome dataHome(folder.path() / "data");
    std::string skipped;
    for (const auto& trashCase : cases) {
        SCOPED_TRACE(trashCase.name);
        // Set up before the case is made, so a case that is made halfway is undone as well.
        // Unmounting what was never mounted merely fails, and the result is not looked at.
        const auto undoing = qScopeGuard(trashCase.undo);
        if (!trashCase.makeTrash()) {
            skipped += std::string(trashCase.name) + " (a read-only bind mount needs the superuser) ";
            continue;
        }
        const auto state = overwritingJob(2).first;
        try {
            FileWritingProcess(state).perform();
            ADD_FAILURE() << "the export must fail";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(std::strerror(trashCase.reason)), std::string::npos) << error.what();
        }
        EXPECT_EQ(folderContents(framesFolder()), earlier);
        EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"});
        EXPECT_EQ(folderItems(workingFolder), workingItems) << "nothing is written into the working folder";
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not checked: " << skipped;
}

TEST_F(ImageFolderTest, OnAnotherFileSystemTheEarlierFramesGoToThatFileSystemsTrash)
{
    const auto disk = folder.path() / "disk";
    fs::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "mounting a small file system needs privileges";
    const auto unmount = qScopeGuard([&] { ::umount(disk.c_str()); });
    const auto user = std::to_string(::geteuid());
    // Each call redraws the frames and exports over what the last call left on the disk, so the
    // first one has nothing to trash and each later one moves the frames of its predecessor.
    const auto exportOnDisk = [&] {
        const auto state = overwritingJob(2).first;
        state->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(disk / "out"); });
        FileWritingProcess(state).perform();
        return state->data().status;
    };
    // The first export leaves frames to trash; the second one trashes them
    // into the file system's own trash, made for the user: a shared trash
    // that is not sticky is no trash.
    exportOnDisk();
    fs::create_directory(disk / ".Trash");
    // A shared trash needs the sticky bit so that users cannot remove each other's items. Without
    // it the export must pass over the folder and leave it empty, and use one named after the
    // user's id at the top of the file system.
    fs::permissions(disk / ".Trash", fs::perms::all);
    EXPECT_EQ(exportOnDisk(), ProcessStateData::Status::completed);
    EXPECT_EQ(folderItems(disk / (".Trash-" + user) / "files" / "frames"), (std::vector<std::string>{"0.png", "1.png"}));
    // A trash at the top of a file system records its paths relative to that top, hence out/frames
    // and not the full path; the entry stays valid when the disk is mounted elsewhere.
    EXPECT_TRUE(contents(disk / (".Trash-" + user) / "info" / "frames.trashinfo").starts_with("[Trash Info]\nPath=out/frames\n"));
    EXPECT_TRUE(folderItems(disk / ".Trash").empty());
    // A shared trash of the administrator's, sticky, is used first.
    fs::permissions(disk / ".Trash", fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ(exportOnDisk(), ProcessStateData::Status::completed);
    EXPECT_EQ(folderItems(disk / ".Trash" / user / "files" / "frames"), (std::vector<std::string>{"0.png", "1.png"}));
    EXPECT_EQ(folderItems(disk / "out"), std::vector<std::string>{"frames"});
}

TEST_F(ImageFolderTest, TheEarlierFramesGoToTheTrashAtTheTopOfTheMountTheyAreOn)
{
    // Two exports into each destination: the second one trashes the frames
    // of the first.
    const auto user = std::to_string(::geteuid());
    struct Case {
        const char* name;
        // Mounts and links what the case needs; false when it cannot here.
        std::function<bool()> make;
        fs::path destination;
        fs::path trash;
        std::string recordedPath;
        fs::path unmounted;
    };
    const auto mnt = folder.path() / "mnt";
    // A blank in the mount point, which the mount table writes escaped.
    const auto bound = folder.path() / "bound disk";
    // Linux refuses a rename between two mounts even when the same file system is behind both, so
    // comparing file systems is not enough to choose a trash: the frames must go to one on their
    // own mount. In the second case the destination is reached through a link, and the recorded
    // path has to be the resolved one, without the link's name.
    const std::vector<Case> cases{
        // One file system with the user's data folder, but another mount.
        {"a bind mount",
         [&] {
             fs::create_directories(folder.path() / "real");
             fs::create_directories(bound);
             return ::mount((folder.path() / "real").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0;
         },
         bound / "out", bound / (".Trash-" + user), "out/frames", bound},
        // The trash of the file system the link leads to, at its top.
        {"a link to another file system",
         [&] {
             fs::create_directories(mnt);
             if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=4m") != 0)
                 return false;
             fs::create_directories(mnt / "Videos" / "timelapse");
             fs::create_directory_symlink(mnt / "Videos" / "timelapse", folder.path() / "vids");
             return true;
         },
         folder.path() / "vids", mnt / (".Trash-" + user), "Videos/timelapse/frames", mnt},
    };
    std::string skipped;
    for (const auto& trashCase : cases) {
        SCOPED_TRACE(trashCase.name);
        if (!trashCase.make()) {
            skipped += std::string(trashCase.name) + " (mounting needs the superuser) ";
            continue;
        }
        const auto unmount = qScopeGuard([&] { ::umount(trashCase.unmounted.c_str()); });
        std::map<std::string, std::string> earlier;
        for (int run = 0; run < 2; ++run) {
            const auto state = overwritingJob(2).first;
            state->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(trashCase.destination); });
            FileWritingProcess(state).perform();
            ASSERT_EQ(state->data().status, ProcessStateData::Status::completed);
            if (run == 0)
                earlier = folderContents(trashCase.destination / "frames");
        }
        EXPECT_EQ(folderContents(trashCase.trash / "files" / "frames"), earlier);
        EXPECT_TRUE(contents(trashCase.trash / "info" / "frames.trashinfo").starts_with("[Trash Info]\nPath=" + trashCase.recordedPath + "\n"));
        EXPECT_EQ(folderItems(trashCase.destination), std::vector<std::string>{"frames"}) << "no trash beside the frames";
        EXPECT_FALSE(fs::exists(trash() / "files" / "frames")) << "nothing in the user's trash";
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not checked: " << skipped;
}

TEST_F(ImageFolderTest, AFramesFolderThatIsAMountPointFailsTheExportAndMakesNoTrash)
{
    const auto frames = framesFolder();
    fs::create_directories(frames);
    if (::mount("tmpfs", frames.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "mounting a small file system needs privileges";
    const auto unmount = qScopeGuard([&] { ::umount(frames.c_str()); });
    // The old frames are written after the mount, which would hide anything written before it. A
    // folder that is a mount point cannot be renamed, the system answers EBUSY, so the export has
    // to give up with the frames still where they were.
    for (int i = 0; i < 3; ++i)
        folder.write("out/frames/" + std::to_string(i) + ".png", "old " + std::to_string(i));
    const auto earlier = folderContents(frames);
    const auto state = overwritingJob(2).first;
    try {
        FileWritingProcess(state).perform();
        ADD_FAILURE() << "a mount point cannot move to the trash";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(std::strerror(EBUSY)), std::string::npos) << error.what();
    }
    EXPECT_EQ(folderContents(frames), earlier);
    EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"}) << "no trash and nothing staged beside the frames";
    EXPECT_FALSE(fs::exists(trash() / "files" / "frames"));
}

TEST_F(ImageFolderTest, TwoExportsNeverWriteIntoOneFolderAtOnce)
{
    const auto framesFolder = folder.path() / "out" / "frames";
    fs::create_directories(framesFolder);
    const auto lockPath = QString::fromStdString((framesFolder / ".vellora-export.lock").string());
    // Stands in front of the fixture's helper of the same name and leaves out its reference
    // export, as this test compares names alone.
    const auto overwritingJob = [&] {
        const auto state = imageJob(2, ContentEncoding::ImageType::png);
        state->mutate([](ProcessStateData& data) { data.timelapseExport.overridesFiles = true; });
        return state;
    };
    {
        // The lock is held in this process for the length of the block, as a running export would
        // hold it. Once the block ends it is free, and the file written below in its place names
        // an ended process and is held by nobody.
        const auto running = platform::WriterLock::acquire(lockPath.toStdString());
        ASSERT_TRUE(running);
        try {
            FileWritingProcess(overwritingJob()).perform();
            ADD_FAILURE() << "a second export into the folder must be refused";
        } catch (const vellora::TimelapseWriterFailure& failure) {
            EXPECT_EQ(failure.error(), TimelapseWriterError::invalidFramesFolderURL);
            EXPECT_NE(std::string(failure.what()).find("another export"), std::string::npos) << failure.what();
        }
        EXPECT_EQ(folderItems(framesFolder), std::vector<std::string>{".vellora-export.lock"}) << "nothing written";
    }

    // The lock of an export that was killed does not hold the folder.
    {
        QFile stale(lockPath);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(endedProcessId()) + "\nvellora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    FileWritingProcess(overwritingJob()).perform();
    EXPECT_EQ(folderItems(framesFolder), (std::vector<std::string>{"0.png", "1.png"}));
}

TEST_F(FileWritingProcessTest, FoldersPlantedUnderStagingNamesNeverSendAnythingOutOfTheDestination)
{
    // A shared destination beside its owner's other folder. Someone else
    // planted folders with staging names, each with a file of theirs, a
    // frame and a free lock, naming the parent, the destination itself or a
    // name that may have been cut; the user made one with no lock; an export
    // killed after its swap left the earlier frames in its staging folder,
    // whose record went with the new frames folder, or which holds an older
    // export's record; and one killed before it wrote its record left the
    // lock alone.
    const auto destination = folder.path() / "shared";
    folder.write("private/diary.txt", "the owner's");
    // A staging folder's name keeps a limited part of the frames folder's name. At this length the
    // sweep cannot tell whether it reads a whole name or the start of a longer one, so it must not
    // take the folder called by these letters for the target.
    const std::string cut(platform::PartialFile::keptNameBytes - 3, 'a');
    struct Case {
        const char* what;
        std::string name;
        bool locked;
        // The staging folder its record names, when it holds one.
        std::string recorded = {};
        bool swept = false;
    };
    // A staging name is a dot, the frames folder's name, a process id, a further token and an
    // ending, joined by dots. Four dots in front thus read as the name "..", the parent, and three
    // as the name ".", the destination itself. In these cases the folder with nothing but a free
    // lock goes, while those that hold other items and no record naming them stay.
    const Case cases[] = {
        {"the parent", "....3999991.0123456789abcdef.partial", true},
        {"the destination itself", "...3999991.0123456789abcdef.partial", true},
        {"a name cut at the limit", "." + cut + ".3999991.0123456789abcdef.partial", true},
        {"a user's folder without a lock", ".holiday.3999991.0123456789abcdef.partial", false},
        {"earlier frames no record names", ".frames.3999991.0123456789abcdef.partial", true},
        {"earlier frames with an older export's record", ".frames.3999992.0123456789abcdef.partial", true,
            ".frames.3999991.0123456789abcdef.partial"},
        {"a killed export's own", ".frames.3999993.0123456789abcdef.partial", true, {}, true},
    };
    for (const auto& entry : cases) {
        if (!entry.swept) {
            folder.write("shared/" + entry.name + "/secret.txt", entry.what);
            folder.write("shared/" + entry.name + "/3.png", "a frame");
        }
        if (entry.locked)
            folder.write("shared/" + entry.name + "/.vellora-export.lock");
        if (!entry.recorded.empty())
            folder.write("shared/" + entry.name + "/.vellora-export.record", entry.recorded + '\0');
    }
    for (const std::string& name : {cut, std::string("holiday"), std::string("frames")})
        fs::create_directories(destination / name);

    const auto state = makeState(TimelapseExport::Content::tables);
    state->mutate([&](ProcessStateData& data) { data.timelapseExport.destinationURL = platform::fileURL(destination); });
    FileWritingProcess(state).perform();

    EXPECT_EQ(folderItems(folder.path()), (std::vector<std::string>{"private", "shared"})) << "nothing lands beside the destination";
    EXPECT_EQ(folderItems(folder.path() / "private"), std::vector<std::string>{"diary.txt"});
    std::vector<std::string> expected{"frames", "holiday", "tables.csv", cut};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        const auto planted = destination / entry.name;
        if (entry.swept) {
            EXPECT_FALSE(fs::exists(planted));
            continue;
        }
        expected.push_back(entry.name);
        // The lists are built in the order of the listing: dots come before digits and digits
        // before letters, and the lock is put in front of the record because it is inserted last.
        // Swapping the two insertions would break the comparison.
        std::vector<std::string> items{"3.png", "secret.txt"};
        if (!entry.recorded.empty())
            items.insert(items.begin(), ".vellora-export.record");
        if (entry.locked)
            items.insert(items.begin(), ".vellora-export.lock");
        EXPECT_EQ(folderItems(planted), items) << "left as it is";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderItems(destination), expected);
    // The folders that the planted names point to must stay empty: a frame put back into one of
    // them would mean that the sweep had acted on a name it could not be sure of.
    for (const std::string& name : {cut, std::string("holiday"), std::string("frames")})
        EXPECT_TRUE(fs::is_empty(destination / name)) << name;
}

TEST_F(ImageFolderTest, AnUnreadableFrameFailsTheJobWithThatFramesError)
{
    const auto state = imageJob(5, ContentEncoding::ImageType::png, {2});
    try {
        FileWritingProcess(state).perform();
        FAIL() << "a broken frame must fail the export";
    } catch (const vellora::TimelapseWriterFailure& failure) {
        EXPECT_EQ(failure.error(), TimelapseWriterError::imageGenerationFailed);
        EXPECT_NE(std::string(failure.what()).find("f2.png"), std::string::npos) << failure.what();
    }
    EXPECT_TRUE(folderItems(folder.path() / "out").empty()) << "no frame and no folder of a failed export";
}

TEST_F(ImageFolderTest, AReplacedFileKeepsItsPermissionBits)
{
    // 0666 holds bits the umask takes from any new file.
    const mode_t previousMask = ::umask(022);
    for (const auto mode : {fs::perms(0600), fs::perms(0666)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const auto table = folder.write("tables.csv", "old");
        fs::permissions(table, mode);
        FileWritingProcess(makeState(TimelapseExport::Content::tables, std::nullopt, true)).perform();
        EXPECT_EQ(contents(table), oneRowTable);
        EXPECT_EQ(fs::status(table).permissions(), mode);

        const auto frame = folder.write("out/frames/0.png", "old");
        fs::permissions(frame, mode);
        const auto state = imageJob(1, ContentEncoding::ImageType::png);
        state->mutate([](ProcessStateData& data) { data.timelapseExport.overridesFiles = true; });
        FileWritingProcess(state).perform();
        EXPECT_NE(contents(frame), "old");
        EXPECT_EQ(fs::status(frame).permissions(), mode);
    }
    ::umask(previousMask);
}

TEST_F(ImageFolderTest, AFrameThatIsANamedPipeFailsTheExportWithoutWaiting)
{
    // A frame swapped for a pipe after the import: nothing writes into it.
    const auto state = imageJob(3, ContentEncoding::ImageType::png);
    const auto pipe = folder.path() / "in" / "f1.png";
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string failure;
    // Opening a pipe for reading normally waits until someone opens it for writing, so an export
    // that simply opened its frames would hang. The failure text is kept in a variable and checked
    // outside the wrapper.
    EXPECT_TRUE(vellora_testing::endsWithoutWaitingFor(pipe, [&] {
        try {
            FileWritingProcess(state).perform();
        } catch (const vellora::TimelapseWriterFailure& error) {
            failure = error.what();
        }
    }));
    EXPECT_TRUE(failure.starts_with("Image generation failed: frame 1 (" + pipe.string() + ")")) << failure;
    EXPECT_TRUE(failure.ends_with("not a regular file")) << failure;
}

TEST(ImageFolderCrashTest, AKilledOverwritingExportLeavesTheOldFramesWholeAndTheNextExportSweepsWhatItWrote)
{
    // The export runs in a child process (this test run again) that the
    // system kills while it writes frame 3, the only one that comes out
    // larger than the child's file-size limit; the folder is the parent's.
    constexpr char folderVariable[] = "VELLORA_KILLED_EXPORT_FOLDER";
    constexpr int frameCount = 6;
    constexpr int largeFrame = 3;
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        for (int i = 0; i < 10; ++i)
            parentFolder->write("out/frames/" + std::to_string(i) + ".png", "old");
        for (int i = 0; i < frameCount; ++i) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(qRgb(40 * i, 100, 200));
            // Pixels without a pattern, which no encoder can make small.
            for (int y = 0; i == largeFrame && y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // The three channels are taken from different bits of a scrambled product, so
                    // neighbouring pixels have little in common and the PNG stays near its raw 160
                    // * 120 * 3 = 57,600 bytes, well beyond the limit of 16,384. The frames of one
                    // colour stay far below it.
                    const auto noise = static_cast<unsigned>((x * 7919 + y * 104729) ^ (x * y * 31337));
                    image.setPixel(x, y, qRgb(noise & 0xff, (noise >> 8) & 0xff, (noise >> 16) & 0xff));
                }
            }
            fs::create_directories(parentFolder->path() / "in");
            image.save(QString::fromStdString((parentFolder->path() / "in" / vellora_testing::frameFileName(i)).string()));
        }
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto job = [&] { return overwritingFolderJob(root, frameCount, 160, 120); };
    const auto killedWhileWritingTheLargeFrame = [&] {
        // The first limit, zero, keeps the killed child from leaving a core file. The second ends
        // it: here SIGXFSZ keeps its default action, so the write that passes 16,384 bytes kills
        // the process without any cleanup, as a crash would.
        rlimit limit{};
        ::setrlimit(RLIMIT_CORE, &limit);
        limit.rlim_cur = limit.rlim_max = 16384;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        FileWritingProcess(job()).perform();
        std::_Exit(0);
    };
    EXPECT_EXIT(killedWhileWritingTheLargeFrame(), testing::KilledBySignal(SIGXFSZ), "");
    qunsetenv(folderVariable);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(contents(root / "out" / "frames" / (std::to_string(i) + ".png")), "old") << "the old export stays whole: " << i;
    const auto leftovers = folderItems(root / "out");
    ASSERT_EQ(leftovers.size(), 2u);
    // The hidden staging folder sorts before frames, so it is the first of the two. Less the
    // record and the lock it holds frames 0, 1 and 2, three items; frame 3, cut off by the kill,
    // has not got a name there.
    auto staged = folderItems(root / "out" / leftovers.front());
    std::erase(staged, ImageFolderStaging::recordName);
    std::erase(staged, ImageFolderStaging::lockName);
    EXPECT_EQ(staged.size(), static_cast<std::size_t>(largeFrame)) << "the frames written before the kill wait in a hidden folder";

    // The next export into the destination removes them and replaces the old frames.
    FileWritingProcess(job()).perform();
    EXPECT_EQ(folderItems(root / "out"), std::vector<std::string>{"frames"});
    EXPECT_EQ(folderItems(root / "out" / "frames"), (std::vector<std::string>{"0.png", "1.png", "2.png", "3.png", "4.png", "5.png"}));
    EXPECT_NE(contents(root / "out" / "frames" / "0.png"), "old");
}

// The step hooks capture nothing, so the step at which to kill waits in these globals. They are
// set in the child that arms the hook, and the parent's copies do not change.
ImageFolderStaging::Step killedStep;
platform::TrashReservation::Step killedReservationStep;

// Four frames of 40 x 30 from root/in, their colour set by `shade`, exported
// over root/out/<framesName>.
std::shared_ptr<ProcessState> shadedFolderJob(const fs::path& root, int shade, const std::string& framesName = "frames")
{
    // Draws the frames anew at each call, into the same in/ folder of the root. A job has to be
    // exported before another is made for the same root, or it would export the later colours.
    output_test::writeFrames(root, 4, shade);
    const auto state = overwritingFolderJob(root, 4, 40, 30);
    state->mutate([&](ProcessStateData& data) { data.timelapseExport.filename = QString::fromStdString(framesName); });
    return state;
}

// While it lives, the processes this one starts (a death test's child among
// them) have their file systems answer as NFS, SMB and FUSE ones do: a
// rename takes no flags, there are no unnamed files, and a removed file still
// open keeps a hidden name in its folder until it is closed.
class NetworkFileSystemInChildren : public vellora_testing::PreloadInChildren {
public:
    NetworkFileSystemInChildren() : PreloadInChildren(VELLORA_NETWORK_FILE_SYSTEM_SHIM) {}

    // Whether this process's file systems answer so.
    static bool answersHere()
    {
        // Both probes leave nothing behind. Renaming the root folder onto itself is refused in any
        // case, so what counts is the error number: EINVAL says that the flag is not supported,
        // where a local file system gives another reason. An unnamed file either opens, and
        // disappears as it is closed, or fails with EOPNOTSUPP. Both signs are required, so a file
        // system that lacks just one of the two abilities does not pass as the simulated kind.
        const bool refusesFlags = ::renameat2(AT_FDCWD, "/", AT_FDCWD, "/", RENAME_NOREPLACE) != 0 && errno == EINVAL;
        const int unnamed = ::open("/tmp", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed >= 0)
            ::close(unnamed);
        return refusesFlags && unnamed < 0 && errno == EOPNOTSUPP;
    }
};

// What a child process (this test run again) does first: it stops where its
// file systems do not answer as the test has them, and takes the trash under
// root/data.
void setUpChild(const fs::path& root, bool onANetworkFileSystem)
{
    // A child that did not get the simulated file systems, or got them unasked, would test the
    // wrong road and might still pass. It leaves with 3, which is neither the clean exit nor the
    // signal a parent waits for, so the parent's expectation fails and shows the message.
    if (onANetworkFileSystem != NetworkFileSystemInChildren::answersHere()) {
        std::fputs(onANetworkFileSystem ? "the file systems answer as local ones" : "the file systems answer as network ones", stderr);
        std::_Exit(3);
    }
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
}

// Runs `work` in a child process as on a network file system; the child
// ends with 0 once `work` has, else with what stopped it on its error output.
void runAsOnANetworkFileSystem(const fs::path& root, const std::function<void()>& work)
{
    // The object must live while the child is started, since it is what makes the child's file
    // systems answer differently. The work runs in the child alone: variables it changes keep
    // their old values in the parent, so results have to travel through the disk, the exit code or
    // the error output.
    const NetworkFileSystemInChildren networkFileSystem;
    const auto runThere = [&] {
        setUpChild(root, true);
        try {
            work();
        } catch (const std::exception& failure) {
            std::fputs(failure.what(), stderr);
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(runThere(), testing::ExitedWithCode(0), "");
}

struct KillPoint {
    // Names the folder of this point under the root and appears in the trace, so it has to differ
    // from point to point.
    std::string name;
    // Sets the hook that will kill the process. It is called in the child; in the parent it would
    // end the whole test run.
    std::function<void()> arm;
    // Whether the sweep after the kill finds the new export in place, and
    // the earlier frames in the trash, or it puts the earlier export back.
    bool newExportInPlace;
    std::string framesName = "frames";
    // Whether the frames folder holds an earlier export besides the user's
    // file, or that file alone.
    bool holdsEarlierFrames = true;
};

// Each overwriting export runs in a child process (this test run again),
// as on a network file system or not, that kills itself at one point; the
// folders and the trash are the parent's, one folder per point. What the
// sweep of the next export finds it finishes or undoes: the earlier export,
// compared by checksum, is then in place, or the new one is in place and the
// earlier frames whole in the trash, never removed.
void expectEachKillLeavesTheEarlierOrTheNewExportWhole(const char* folderVariable, const std::vector<KillPoint>& points, bool onANetworkFileSystem)
{
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    std::map<std::string, std::string> earlier;
    std::map<std::string, std::string> reference;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        // The exports used for comparison are made by the parent on the local file system, before
        // anything is simulated or killed. The points with an earlier export get the same frames,
        // so one map of checksums stands for them all, and the user's text file is added to the
        // reference because an overwriting export has to carry it along.
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "reference", 0)).perform();
        reference = folderChecksums(parentFolder->path() / "reference" / "out" / "frames");
        for (const auto& point : points) {
            if (point.holdsEarlierFrames)
                FileWritingProcess(shadedFolderJob(parentFolder->path() / point.name, 50, point.framesName)).perform();
            parentFolder->write(point.name + "/out/" + point.framesName + "/holiday.txt", "the photographer's");
            if (point.holdsEarlierFrames)
                earlier = folderChecksums(parentFolder->path() / point.name / "out" / point.framesName);
        }
        reference["holiday.txt"] = earlier["holiday.txt"];
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto trash = root / "data" / "Trash";
    // Left empty for a local run, so the children start without the simulated behaviour; otherwise
    // it covers both the killed export and the sweep after it.
    std::optional<NetworkFileSystemInChildren> networkFileSystem;
    if (onANetworkFileSystem)
        networkFileSystem.emplace();
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        const auto killedAtThePoint = [&] {
            rlimit limit{};
            ::setrlimit(RLIMIT_CORE, &limit);
            // The child takes the trash under root/data before the export looks for one. The exit
            // after the export is reached when the step never came, and the parent, which waits
            // for SIGKILL, then fails.
            setUpChild(root, onANetworkFileSystem);
            point.arm();
            FileWritingProcess(shadedFolderJob(root / point.name, 0, point.framesName)).perform();
            std::_Exit(0);
        };
        EXPECT_EXIT(killedAtThePoint(), testing::KilledBySignal(SIGKILL), "");
        const auto destination = root / point.name / "out";
        // The sweep runs in a child too, as it must see the same kind of file system and the same
        // trash as the export that was killed. It is called alone here, without an export after
        // it, so the checks below see its work and nothing else.
        const auto sweptThere = [&] {
            setUpChild(root, onANetworkFileSystem);
            vellora::OutputReservation::removeAbandoned(destination);
            std::_Exit(0);
        };
        EXPECT_EXIT(sweptThere(), testing::ExitedWithCode(0), "");
        EXPECT_EQ(folderItems(destination), std::vector<std::string>{point.framesName});
        // With no earlier frames an undone export leaves the user's file alone in the folder; this
        // map is the earlier one without its frames, so the checksum of that file is not worked
        // out again.
        auto usersFileAlone = earlier;
        std::erase_if(usersFileAlone, [](const auto& item) { return item.first != "holiday.txt"; });
        EXPECT_EQ(folderChecksums(destination / point.framesName),
            point.newExportInPlace ? reference : point.holdsEarlierFrames ? earlier : usersFileAlone);
        const auto trashed = trashedFolders(trash);
        // One trash serves all points, so its entries are picked by the path they came from, and
        // that path is compared in resolved form because the temporary folder may be reached
        // through a link. A finished overwrite of earlier frames leaves exactly one entry, and an
        // undone one leaves none, which also shows that the earlier frames are not in two places.
        const auto [first, end] = trashed.equal_range(fs::canonical(destination / point.framesName));
        EXPECT_EQ(std::distance(first, end), point.newExportInPlace && point.holdsEarlierFrames ? 1 : 0);
        if (point.newExportInPlace && first != end) {
            auto earlierFrames = earlier;
            earlierFrames.erase("holiday.txt");
            EXPECT_EQ(folderChecksums(first->second), earlierFrames);
        }
    }
    qunsetenv(folderVariable);
}

using Step = ImageFolderStaging::Step;
using ReservationStep = platform::TrashReservation::Step;

// Gives the arming and does not do it, so a table of points can be built in the parent without a
// hook being set there. SIGKILL cannot be caught: no destructor or handler runs, and the disk
// stays as the step left it.
std::function<void()> killAt(Step step)
{
    return [step] {
        killedStep = step;
        ImageFolderStaging::stepReached = [](Step reached) {
            if (reached == killedStep)
                ::raise(SIGKILL);
        };
    };
}

std::function<void()> killInTheTrashAt(ReservationStep step)
{
    return [step] {
        killedReservationStep = step;
        platform::TrashReservation::stepReached = [](ReservationStep reached) {
            if (reached == killedReservationStep)
                ::raise(SIGKILL);
        };
    };
}

// Kills the process as it writes the next record of the staging folder,
// once the frames are staged: the record of the place kept in the trash.
std::function<void()> killAsTheTrashPlaceIsRecorded()
{
    // Sets one hook from within another. The atomic writer is also used for the staging folder's
    // first record and for the frames, so a hook set from the beginning would kill far too early;
    // from the staged frames on, the next atomic write is the one wanted.
    return [] {
        ImageFolderStaging::stepReached = [](Step reached) {
            if (reached == Step::framesStaged)
                platform::AtomicFile::stepReached = [](platform::AtomicFile::Step) { ::raise(SIGKILL); };
        };
    };
}

// Longer than the staging folder's name keeps of it.
const std::string longFramesName(120, 'f');

TEST(ImageFolderCrashTest, AKillAtEachStepOfPuttingTheFramesInPlaceLeavesTheEarlierOrTheNewExportWhole)
{
    // The expected side changes at the swap. Up to the place kept in the trash the earlier export
    // still has its name, so the sweep undoes; from exchanged on the new frames have it, and the
    // sweep finishes the move of the earlier ones into the trash. The last point repeats the swap
    // with a name of 120 letters, which the staging folder's name cannot hold in full.
    expectEachKillLeavesTheEarlierOrTheNewExportWhole("VELLORA_KILLED_PUBLISH_FOLDER",
        {
            {"staged", killAt(Step::framesStaged), false},
            {"trash name taken", killInTheTrashAt(ReservationStep::nameTaken), false},
            {"trash information written", killInTheTrashAt(ReservationStep::informationWritten), false},
            {"trash place kept", killInTheTrashAt(ReservationStep::placeKept), false},
            {"exchanged", killAt(Step::exchanged), true},
            {"moved", killAt(Step::otherItemsMoved), true},
            {"trashed", killAt(Step::earlierFramesTrashed), true},
            {"retired", killAt(Step::earlierFramesRetired), true},
            {"exchanged under a long name", killAt(Step::exchanged), true, longFramesName},
        },
        false);
}

// Here the turning point is the move into the trash: as soon as the earlier frames are there the
// sweep finishes the export, although the new folder has yet to be renamed. A kill after the
// user's items have moved, but before that, is still undone. In the last four points no earlier
// frames exist, so nothing goes to the trash, and the rename decides.
TEST(ImageFolderCrashTest, AKillAtEachStepOfPuttingTheFramesInPlaceByRenamesLeavesTheEarlierOrTheNewExportWhole)
{
    // Where two folders cannot swap places, the earlier export goes into the
    // trash before the new one takes its name.
    expectEachKillLeavesTheEarlierOrTheNewExportWhole("VELLORA_KILLED_RENAMING_FOLDER",
        {
            {"staging made", killAt(Step::stagingMade), false},
            {"staged", killAt(Step::framesStaged), false},
            {"trash place recorded", killAsTheTrashPlaceIsRecorded(), false},
            {"trash name taken", killInTheTrashAt(ReservationStep::nameTaken), false},
            {"trash information written", killInTheTrashAt(ReservationStep::informationWritten), false},
            {"trash place kept", killInTheTrashAt(ReservationStep::placeKept), false},
            {"moved", killAt(Step::otherItemsMoved), false},
            {"trashed", killAt(Step::earlierFramesTrashed), true},
            {"renamed", killAt(Step::framesRenamed), true},
            {"retired", killAt(Step::earlierFramesRetired), true},
            {"trash place kept under a long name", killInTheTrashAt(ReservationStep::placeKept), false, longFramesName},
            {"trashed under a long name", killAt(Step::earlierFramesTrashed), true, longFramesName},
            {"staged over the user's file alone", killAt(Step::framesStaged), false, "frames", false},
            {"moved from the user's file alone", killAt(Step::otherItemsMoved), false, "frames", false},
            {"renamed over the user's file alone", killAt(Step::framesRenamed), true, "frames", false},
            {"retired over the user's file alone", killAt(Step::earlierFramesRetired), true, "frames", false},
        },
        true);
}

TEST(ImageFolderCrashTest, AKillWhileAFirstExportTakesItsFolderByARenameLeavesItWholeOrNothing)
{
    constexpr char folderVariable[] = "VELLORA_KILLED_FIRST_EXPORT_FOLDER";
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    std::map<std::string, std::string> reference;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "reference", 0)).perform();
        reference = folderChecksums(parentFolder->path() / "reference" / "out" / "frames");
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const NetworkFileSystemInChildren networkFileSystem;
    // A first export has no earlier frames to protect, so the two sides are nothing and
    // everything. Before the rename the sweep removes the staged frames and the folder that held
    // the name; after it the frames are in place and are kept, with no lock or record among them.
    for (const auto& [name, step, inPlace] : {std::tuple{"before the rename", Step::otherItemsMoved, false}, std::tuple{"after it", Step::framesRenamed, true}}) {
        SCOPED_TRACE(name);
        const auto destination = root / name / "out";
        const auto killedAtTheStep = [&] {
            rlimit limit{};
            ::setrlimit(RLIMIT_CORE, &limit);
            setUpChild(root, true);
            killAt(step)();
            FileWritingProcess(shadedFolderJob(root / name, 0)).perform();
            std::_Exit(0);
        };
        EXPECT_EXIT(killedAtTheStep(), testing::KilledBySignal(SIGKILL), "");
        runAsOnANetworkFileSystem(root, [&] { vellora::OutputReservation::removeAbandoned(destination); });
        if (!inPlace) {
            EXPECT_TRUE(folderItems(destination).empty()) << "the folder it made goes with what it staged";
            continue;
        }
        ASSERT_EQ(folderItems(destination), std::vector<std::string>{"frames"});
        EXPECT_EQ(folderChecksums(destination / "frames"), reference);
    }
    qunsetenv(folderVariable);
}

// Read by the hooks of two tests, which capture nothing; each test sets it before its hook.
fs::path lostFramePath;

TEST(ImageFolderNetworkFileSystemTest, AFirstAndAnOverwritingExportCompleteWithoutRenameFlagsOrUnnamedFiles)
{
    constexpr char folderVariable[] = "VELLORA_NETWORK_EXPORT_FOLDER";
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    // What each export writes on the local file system.
    std::map<std::string, std::string> earlier;
    std::map<std::string, std::string> reference;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        // The two local exports show that the simulated file system changes the way frames are put
        // in place and not their bytes: the checksums taken here must match those of the exports
        // made in the children.
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "earlier", 50)).perform();
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "new", 0)).perform();
        earlier = folderChecksums(parentFolder->path() / "earlier" / "out" / "frames");
        reference = folderChecksums(parentFolder->path() / "new" / "out" / "frames");
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto destination = root / "shared" / "out";

    runAsOnANetworkFileSystem(root, [&] { FileWritingProcess(shadedFolderJob(root / "shared", 50)).perform(); });
    ASSERT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing left beside the frames";
    EXPECT_EQ(folderChecksums(destination / "frames"), earlier);

    const auto notes = (destination / "frames" / "holiday.txt").string();
    std::ofstream(notes) << "the photographer's";
    // The user's file must survive the overwrite, so it joins the reference with the checksum it
    // has now.
    reference["holiday.txt"] = folderChecksums(destination / "frames")["holiday.txt"];
    runAsOnANetworkFileSystem(root, [&] { FileWritingProcess(shadedFolderJob(root / "shared", 0)).perform(); });
    EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing left beside the frames";
    EXPECT_EQ(folderChecksums(destination / "frames"), reference);
    const auto trashed = trashedFolders(root / "data" / "Trash");
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(trashed.begin()->first, fs::canonical(destination / "frames"));
    EXPECT_EQ(folderChecksums(trashed.begin()->second), earlier);

    // A failed export leaves the folder as it was, and nothing beside it.
    runAsOnANetworkFileSystem(root, [&] {
        // The job draws its frames as it is made, so the third one is spoilt afterwards; the other
        // way round it would be drawn again. Returning counts as success for the child, and an
        // export that completes is turned into an exception, which ends the child with 1.
        const auto state = shadedFolderJob(root / "shared", 100);
        std::ofstream(root / "shared" / "in" / "f2.png") << "not a picture";
        try {
            FileWritingProcess(state).perform();
        } catch (const vellora::TimelapseWriterFailure&) {
            return;
        }
        throw std::runtime_error("an export without one of its frames completed");
    });
    EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing left beside the frames";
    EXPECT_EQ(folderChecksums(destination / "frames"), reference);

    // Staged frames moved away once the earlier ones were in the trash: those
    // come back, with the frames folder's items the staging folder took
    // wherever it went, and the trash gives their place back.
    runAsOnANetworkFileSystem(root, [&] {
        // The hook runs at each step but acts at one, when the earlier frames are in the trash and
        // the new ones still have their staging name, which starts with .frames and a second dot.
        // Moving that folder up a level takes the new frames away while nothing bears the name
        // frames, so the export has to bring the earlier folder back.
        lostFramePath = destination;
        ImageFolderStaging::stepReached = [](ImageFolderStaging::Step step) {
            for (const auto& entry : fs::directory_iterator(lostFramePath)) {
                if (step == ImageFolderStaging::Step::earlierFramesTrashed && entry.path().filename().string().starts_with(".frames."))
                    fs::rename(entry.path(), lostFramePath.parent_path() / "moved away");
            }
        };
        try {
            FileWritingProcess(shadedFolderJob(root / "shared", 100)).perform();
        } catch (const std::exception&) {
            return;
        }
        throw std::runtime_error("an export without its staged frames completed");
    });
    EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"});
    EXPECT_EQ(folderChecksums(destination / "frames"), reference);
    EXPECT_EQ(trashedFolders(root / "data" / "Trash").size(), 1u) << "only the first overwrite's frames";
    qunsetenv(folderVariable);
}

// What a failing publish meets at its step, and how it is undone once the
// export has failed.
fs::path failingDestination;
// Lives in a global so that one function can make the folder unwritable and another undo it. A
// child leaves through _Exit, which skips the destructors of globals, so the undoing has to be
// called; otherwise the folder would stay locked for the sweep and the cleanup.
std::optional<UnwritableFolder> madeUnwritable;
struct FailingPublish {
    const char* what;
    Step step;
    void (*meet)();
    void (*undo)();
};
const FailingPublish* failingPublish = nullptr;

TEST(ImageFolderNetworkFileSystemTest, AFailedPublishGivesTheUserTheirFileBackAndSendsNothingOutside)
{
    // Each overwriting export, in a child process as on a network file
    // system, meets a failure at one step of putting its frames in place by
    // renames; a link to a folder outside stands for another user of a
    // shared destination. Once that is undone, the sweep of the next export
    // gives back the earlier frames with the user's file and nothing of the
    // export's.
    constexpr char folderVariable[] = "VELLORA_FAILED_PUBLISH_FOLDER";
    // The first failure comes when the user's items have left the frames folder but the earlier
    // frames are still in it. The other two come once the name frames is free and the new folder
    // is about to take it. The array is static, so the pointer through which the hook reaches an
    // entry stays valid.
    static const FailingPublish cases[] = {
        {"the frames folder unwritable once its items moved", Step::otherItemsMoved,
         [] { madeUnwritable.emplace(failingDestination / "frames"); }, [] { madeUnwritable.reset(); }},
        {"the destination unwritable once the earlier frames are in the trash", Step::earlierFramesTrashed,
         [] { madeUnwritable.emplace(failingDestination); }, [] { madeUnwritable.reset(); }},
        {"a link to a folder outside at the free name", Step::earlierFramesTrashed,
         [] { fs::create_directory_symlink(failingDestination.parent_path().parent_path() / "elsewhere", failingDestination / "frames"); },
         [] { fs::remove(failingDestination / "frames"); }},
    };
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    std::map<std::string, std::string> earlier;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        fs::create_directory(parentFolder->path() / "elsewhere");
        for (const auto& failing : cases) {
            FileWritingProcess(shadedFolderJob(parentFolder->path() / failing.what, 50)).perform();
            parentFolder->write(std::string(failing.what) + "/out/frames/holiday.txt", "the photographer's");
            earlier = folderChecksums(parentFolder->path() / failing.what / "out" / "frames");
        }
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.what);
        const auto destination = root / failing.what / "out";
        runAsOnANetworkFileSystem(root, [&] {
            failingDestination = destination;
            failingPublish = &failing;
            ImageFolderStaging::stepReached = [](Step step) {
                if (step == failingPublish->step)
                    failingPublish->meet();
            };
            std::optional<std::string> failure;
            try {
                FileWritingProcess(shadedFolderJob(root / failing.what, 0)).perform();
            } catch (const std::exception& error) {
                failure = error.what();
            }
            // Undone before the result is judged, so the disk is in order however the export
            // ended, and the sweep in the next child meets the leftovers without the obstacle.
            failing.undo();
            if (!failure)
                throw std::runtime_error("the export completed");
        });
        EXPECT_TRUE(fs::is_empty(root / "elsewhere")) << "nothing moved outside";
        runAsOnANetworkFileSystem(root, [&] { vellora::OutputReservation::removeAbandoned(destination); });
        ASSERT_EQ(folderItems(destination), std::vector<std::string>{"frames"});
        EXPECT_EQ(folderChecksums(destination / "frames"), earlier) << "the earlier frames with the user's file, and no lock";
        // No entry for this path may remain: in two of the cases the earlier frames had been in
        // the trash for a time, and putting them back must take the information file along.
        EXPECT_EQ(trashedFolders(root / "data" / "Trash").count(fs::canonical(destination / "frames")), 0u);
    }
    qunsetenv(folderVariable);
}

// The listing numbered `refusedListing` (from 1) of a frames or staging
// folder is refused; `listingsMade` counts them.
int listingsMade = 0;
int refusedListing = 0;

// Where one listing is refused: during an overwriting export, or during the
// sweep after one killed at a step, as on a network file system or not.
struct RefusedListings {
    const char* what;
    // Without a step the listing is refused during the export itself. With one, the export is
    // killed there first and the listing is refused during the sweep that follows.
    std::optional<Step> killedAt;
    bool onANetworkFileSystem;
    // Whether the sweeps after the kill finish the job or undo it.
    bool newExportInPlaceAfterTheKill = false;
};

TEST(ImageFolderCrashTest, ARefusedListingAtEachListingOfThePublishOrTheSweepKeepsTheUsersItemsInTheFramesFolder)
{
    // Each export or sweep runs in a child process (this test run again),
    // one folder per listing refused, each listing in turn until a run makes
    // fewer. Once a clean sweep follows, the frames folder holds the user's
    // items with the earlier frames, or with the new ones where the export
    // completed or the sweep finished it, and nothing else is beside it; the
    // trash holds nothing but the earlier frames.
    constexpr char folderVariable[] = "VELLORA_REFUSED_LISTING_FOLDER";
    static const RefusedListings cases[] = {
        {"swapping", std::nullopt, false},
        {"renaming", std::nullopt, true},
        {"swept after the swap", Step::exchanged, false, true},
        {"swept once the items moved across the swap", Step::otherItemsMoved, false, true},
        {"swept once the items moved before the renames", Step::otherItemsMoved, true, false},
        {"swept once the earlier frames are in the trash before the renames", Step::earlierFramesTrashed, true, true},
    };
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "reference", 0)).perform();
        FileWritingProcess(shadedFolderJob(parentFolder->path() / "earlier", 50)).perform();
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    // Read from the disk in the parent and in each child alike, since a child skips the block
    // above. The two exports are made once, locally, and are not touched by the rounds below.
    const auto reference = folderChecksums(root / "reference" / "out" / "frames");
    const auto earlier = folderChecksums(root / "earlier" / "out" / "frames");
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        std::optional<NetworkFileSystemInChildren> networkFileSystem;
        if (refused.onANetworkFileSystem)
            networkFileSystem.emplace();
        // Refuses the first listing in the first round, the second in the next and so on, so no
        // number of listings is written down here and the rounds follow the code under test when
        // it lists more or less often. The last round refuses none and runs through undisturbed; a
        // marker file in its folder ends the loop.
        for (int listing = 1;; ++listing) {
            SCOPED_TRACE("listing " + std::to_string(listing));
            const auto caseRoot = root / refused.what / std::to_string(listing);
            const auto destination = caseRoot / "out";
            // Made once, by the parent: a child runs this test again up to
            // its own part.
            if (!fs::exists(caseRoot)) {
                FileWritingProcess(shadedFolderJob(caseRoot, 50)).perform();
                std::ofstream(destination / "frames" / "notes.txt") << "the photographer's";
                fs::create_directory(destination / "frames" / "sub");
                std::ofstream(destination / "frames" / "sub" / "plan.txt") << "the photographer's";
            }
            if (refused.killedAt) {
                const auto killedAtTheStep = [&] {
                    rlimit limit{};
                    ::setrlimit(RLIMIT_CORE, &limit);
                    setUpChild(root, refused.onANetworkFileSystem);
                    killAt(*refused.killedAt)();
                    FileWritingProcess(shadedFolderJob(caseRoot, 0)).perform();
                    std::_Exit(0);
                };
                EXPECT_EXIT(killedAtTheStep(), testing::KilledBySignal(SIGKILL), "");
            }
            const auto refusedThere = [&] {
                setUpChild(root, refused.onANetworkFileSystem);
                refusedListing = listing;
                // Counts up and compares in one step, so one listing is refused and those after it
                // succeed: with 3, the first two pass, the third fails and the fourth passes
                // again. That leaves the export's own cleanup able to list.
                ImageFolderStaging::listingRefused = [] { return ++listingsMade == refusedListing; };
                if (refused.killedAt) {
                    vellora::OutputReservation::removeAbandoned(destination);
                } else {
                    try {
                        FileWritingProcess(shadedFolderJob(caseRoot, 0)).perform();
                        // The parent cannot see the child's variables, so two marker files carry
                        // the answers: this one that the export completed, and the one below that
                        // fewer listings were made than the number to refuse. They lie beside out/
                        // and do not appear in its listing.
                        std::ofstream(caseRoot / "completed");
                    } catch (const std::exception&) {
                    }
                }
                if (listingsMade < listing)
                    std::ofstream(caseRoot / "none refused");
                std::_Exit(0);
            };
            EXPECT_EXIT(refusedThere(), testing::ExitedWithCode(0), "");
            // A second sweep, undisturbed, picks up whatever the refused one left. What a single
            // refusal may leave for a while is not judged, only the state after this sweep.
            const auto sweptThere = [&] {
                setUpChild(root, refused.onANetworkFileSystem);
                vellora::OutputReservation::removeAbandoned(destination);
                std::_Exit(0);
            };
            EXPECT_EXIT(sweptThere(), testing::ExitedWithCode(0), "");
            const bool newExportInPlace = refused.killedAt ? refused.newExportInPlaceAfterTheKill : fs::exists(caseRoot / "completed");
            EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing of the export's left beside the frames";
            EXPECT_EQ(contents(destination / "frames" / "notes.txt"), "the photographer's");
            EXPECT_EQ(contents(destination / "frames" / "sub" / "plan.txt"), "the photographer's");
            auto frames = folderChecksums(destination / "frames");
            // The user's two items are checked above by their contents. Taking them out leaves the
            // frames alone, which must be wholly of one export and not a mixture of both.
            frames.erase("notes.txt");
            frames.erase("sub");
            EXPECT_EQ(frames, newExportInPlace ? reference : earlier);
            const auto trashed = trashedFolders(root / "data" / "Trash");
            const auto [first, end] = trashed.equal_range(fs::canonical(destination / "frames"));
            EXPECT_EQ(std::distance(first, end), newExportInPlace ? 1 : 0);
            for (auto place = first; place != end; ++place)
                EXPECT_EQ(folderChecksums(place->second), earlier) << "nothing of the user's in the trash";
            if (fs::exists(caseRoot / "none refused"))
                break;
        }
    }
    qunsetenv(folderVariable);
}

TEST(ImageFolderNetworkFileSystemTest, ARecordNamingATrashPlaceNoExportKeptLeavesItAsItIs)
{
    // A killed export's staging folder, with its free lock and a new frame,
    // holds a record of this user's naming an empty folder of a trash and
    // its information file: one the user trashed themselves, or one in a
    // decoy that the file system's own trash was replaced with a link to.
    // Or the frames folder holds such a record, as a swap killed before it
    // happened leaves it. The sweep, as on a network file system, leaves each
    // trash as it is.
    constexpr char folderVariable[] = "VELLORA_TRASH_RECORD_FOLDER";
    struct Case {
        const char* what;
        fs::path destination;
        // The trash the record names a place of, and the folder to keep.
        fs::path trash;
        // Differs from the trash where that one is a link: the record names the place through the
        // link, and the folder behind it is what must not change.
        fs::path kept;
        std::string name;
        std::string recordedPath;
        bool recordInFramesFolder = false;
    };
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto disk = root / "disk";
    const std::vector<Case> cases{
        {"a folder the user trashed", root / "shared" / "out", root / "data" / "Trash", root / "data" / "Trash", "EmptyOne", "/home/someone/EmptyOne"},
        {"a file system's trash that is a link", disk / "out", disk / (".Trash-" + std::to_string(::geteuid())), disk / "decoy", "frames", "out/frames"},
        {"a folder the user trashed, named by the frames folder's record", root / "swapped" / "out", root / "data" / "Trash",
            root / "data" / "Trash", "EmptyTwo", "/home/someone/EmptyTwo", true},
    };
    bool mounted = false;
    if (parentFolder) {
        fs::create_directory(disk);
        // Mounting and planting happen in the parent. A child has no folder of its own and leaves
        // mounted at false, so the guard below does not unmount the disk it shares with the
        // parent, and the skip for a missing mount does not apply to it.
        mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4m") == 0;
        if (mounted)
            fs::create_directory_symlink(disk / "decoy", cases[1].trash);
        const auto write = [&](const fs::path& path, const std::string& text) { parentFolder->write(path.lexically_relative(root).string(), text); };
        for (const auto& trashCase : cases) {
            // An empty folder in the trash with an information file is what an export's kept place
            // can look like before the frames arrive, so a sweep that went by the shape alone
            // would take the user's folder for one and remove both.
            fs::create_directories(trashCase.kept / "files" / trashCase.name);
            write(trashCase.kept / "info" / (trashCase.name + ".trashinfo"),
                "[Trash Info]\nPath=" + trashCase.recordedPath + "\nDeletionDate=2026-01-01T00:00:00\n");
            const auto staging = ".frames." + std::to_string(endedProcessId()) + ".0123456789abcdef.partial";
            write(trashCase.destination / staging / ImageFolderStaging::lockName, {});
            write(trashCase.destination / staging / "0.png", "a new frame");
            const auto recordFolder = trashCase.recordInFramesFolder ? trashCase.destination / "frames" : trashCase.destination / staging;
            // A record is the staging folder's name, a zero byte and the place in the trash. The
            // name is that of the planted staging folder, so the first part is right in all three
            // cases, and it is the second, the place, that the sweep must not act on.
            write(recordFolder / ImageFolderStaging::recordName, staging + '\0' + (trashCase.trash / "files" / trashCase.name).string());
        }
    }
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount(disk.c_str());
    });
    for (const auto& trashCase : cases) {
        SCOPED_TRACE(trashCase.what);
        if (parentFolder && !mounted && trashCase.destination.native().starts_with(disk.native()))
            continue;
        // The trees are compared whole, so a removed information file, a moved folder or an added
        // file would show equally.
        const auto before = output_test::treeContents(trashCase.kept);
        runAsOnANetworkFileSystem(root, [&] { vellora::OutputReservation::removeAbandoned(trashCase.destination); });
        EXPECT_EQ(output_test::treeContents(trashCase.kept), before);
    }
    qunsetenv(folderVariable);
    if (parentFolder && !mounted)
        GTEST_SKIP() << "not checked: " << cases[1].what << " (mounting needs the superuser)";
}

TEST_F(ImageFolderTest, AFrameLostFromTheStagingFolderFailsTheExportAndKeepsTheEarlierOne)
{
    const auto earlier = earlierExport(3);
    auto [state, reference] = overwritingJob(4);
    // Someone removes a staged frame before the frames are put in place.
    lostFramePath = folder.path() / "out";
    // The hook is set after both helpers have run, because each of them performs an export of its
    // own, in which it must not act.
    ImageFolderStaging::stepReached = [](ImageFolderStaging::Step step) {
        for (const auto& entry : fs::directory_iterator(lostFramePath)) {
            if (step == ImageFolderStaging::Step::framesStaged && entry.path().filename().string().starts_with(".frames."))
                fs::remove(entry.path() / "2.png");
        }
    };
    const auto noHook = qScopeGuard([] { ImageFolderStaging::stepReached = nullptr; });
    try {
        FileWritingProcess(state).perform();
        ADD_FAILURE() << "an export without all its frames must fail";
    } catch (const std::exception& failure) {
        EXPECT_NE(std::string(failure.what()).find("2.png"), std::string::npos) << failure.what();
    }
    EXPECT_EQ(folderContents(framesFolder()), earlier);
    EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"});
}

constexpr char sweptDestinationVariable[] = "VELLORA_SWEPT_DESTINATION";

// Run by the test below in a process-id namespace of its own: the next
// export into the destination, which first sweeps what it takes for left.
TEST(ImageFolderNamespaceTest, DISABLED_ExportsATableIntoTheDestination)
{
    // Disabled so that an ordinary run passes it over; the test below starts it by name, with
    // disabled tests allowed. The destination comes through the environment, and the result goes
    // back as the exit code of the whole program, which is 0 when this test passes.
    ProcessStateData data;
    data.status = ProcessStateData::Status::processing;
    data.frames = {TimelapseFrame(QUrl::fromLocalFile(QStringLiteral("/frames/0.jpg")))};
    data.timelapseExport.content = TimelapseExport::Content::tables;
    data.timelapseExport.destinationURL = platform::fileURL(qEnvironmentVariable(sweptDestinationVariable).toStdString());
    data.edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::preset1080p;
    const auto state = ProcessState::make(data);
    FileWritingProcess(state).perform();
    EXPECT_EQ(state->data().progress, 1.0);
}

// A std::function, so that it may hold references to the locals of the test, which the hook does
// not capture itself. The hook merely calls it.
std::function<void()> sweepFromAnotherNamespace;

// Process ids mean nothing across namespaces: to the other copy the id in the staging folder's
// name belongs to nobody, as if the export had been killed. What keeps the sweep away from a
// running export must thus be the lock it holds, which both copies see since they share the
// folder.
TEST(ImageFolderNamespaceTest, AnExportSweptFromAnotherProcessIdNamespaceWhileItRunsEndsWithEveryFrame)
{
    // The new namespace applies to children, so unshare has to fork, and /proc is mounted anew so
    // that it shows the ids of that namespace and not those outside.
    const QStringList namespaceArguments{QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc")};
    QProcess probe;
    // Tries the same command on a program that does nothing, because the right to make a namespace
    // depends on the user and the system.
    probe.start(QStringLiteral("unshare"), namespaceArguments + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no process-id namespace can be made here (it takes the superuser and unshare)";

    vellora_testing::TemporaryFolder root;
    for (int i = 0; i < 6; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(40 * i, 100, 200));
        fs::create_directories(root.path() / "in");
        image.save(QString::fromStdString((root.path() / "in" / vellora_testing::frameFileName(i)).string()));
    }
    for (int i = 0; i < 9; ++i)
        root.write("out/frames/" + std::to_string(i) + ".png", "old");
    // Once every frame is staged, and before they are put in place, another
    // copy of the application, in a namespace where no process id of ours
    // exists, exports a table into the same destination.
    int childStatus = -1;
    QByteArray childOutput;
    sweepFromAnotherNamespace = [&] {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(sweptDestinationVariable), QString::fromStdString((root.path() / "out").string()));
        // When the tests are run in shards, the child would inherit the shard number and might
        // find that its single test belongs to another one. It would then run nothing and still
        // exit with 0, as if the sweep had taken place.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("unshare"), namespaceArguments + QStringList{QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=ImageFolderNamespaceTest.DISABLED_ExportsATableIntoTheDestination")});
        child.waitForFinished(120000);
        // A crash gives no meaningful exit code, so it is turned into -1, which is also the value
        // when the hook was never reached.
        childStatus = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        childOutput = child.readAll();
    };
    ImageFolderStaging::stepReached = [](ImageFolderStaging::Step step) {
        if (step == ImageFolderStaging::Step::framesStaged)
            sweepFromAnotherNamespace();
    };
    // Declared after the variables the function refers to, so it is cleared before they go out of
    // scope.
    const auto noHook = qScopeGuard([] {
        ImageFolderStaging::stepReached = nullptr;
        sweepFromAnotherNamespace = nullptr;
    });
    const auto state = overwritingFolderJob(root.path(), 6, 40, 30);
    try {
        FileWritingProcess(state).perform();
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "the running export failed: " << failure.what();
    }
    EXPECT_EQ(childStatus, 0) << childOutput.toStdString();
    EXPECT_EQ(state->data().status, ProcessStateData::Status::completed);
    EXPECT_EQ(folderItems(root.path() / "out"), (std::vector<std::string>{"frames", "tables.csv"}));
    const std::vector<std::string> everyFrame{"0.png", "1.png", "2.png", "3.png", "4.png", "5.png"};
    EXPECT_EQ(folderItems(root.path() / "out" / "frames"), everyFrame);
    for (const auto& name : everyFrame)
        EXPECT_NE(contents(root.path() / "out" / "frames" / name), "old") << name;
}

// While it lives, the permission bits bind this thread as they bind any
// user: the capabilities that override them are set aside.
class PermissionsBind {
public:
    PermissionsBind()
    {
        // Version 3 of the capability interface splits the sets into two 32-bit words, hence the
        // arrays of two; both bits cleared here are in the first. The effective set alone is
        // lowered and the permitted one stays, which is what lets the destructor raise it again.
        // The system calls act on the calling thread, so threads that are already running keep
        // their capabilities.
        held = ::syscall(SYS_capget, &header, saved) == 0;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        held = held && ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~PermissionsBind()
    {
        // Restored only when it was lowered; after a failed call the saved words may not hold the
        // thread's real sets.
        if (held)
            ::syscall(SYS_capset, &header, saved);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool held = false;
};

fs::path unlistedFolder;

TEST_F(ImageFolderTest, AFramesFolderThatCannotBeListedFailsTheExportAndKeepsTheUsersItemsInPlace)
{
    // Writable but not readable (0333), from the start or once the trash
    // keeps a place for the earlier frames, just before the swap.
    for (const bool fromTheStart : {true, false}) {
        SCOPED_TRACE(fromTheStart ? "from the start" : "once a trash place is kept");
        auto earlier = earlierExport(3);
        folder.write("out/frames/sub/plan.txt", "the photographer's");
        // The new folder is added to the snapshot by hand, as the snapshot was taken before it was
        // written.
        earlier["sub"] = "<folder>";
        unlistedFolder = framesFolder();
        // Runs on each way out of the round, the skip included. Both tasks matter later on: the
        // hook would change a folder's mode in the exports of other tests too, and an ordinary
        // user cannot remove a folder with items that cannot be listed.
        const auto readable = qScopeGuard([&] {
            platform::TrashReservation::stepReached = nullptr;
            fs::permissions(framesFolder(), fs::perms::owner_all);
        });
        if (fromTheStart)
            fs::permissions(framesFolder(), fs::perms(0333));
        else
            platform::TrashReservation::stepReached = [](platform::TrashReservation::Step step) {
                if (step == platform::TrashReservation::Step::placeKept)
                    fs::permissions(unlistedFolder, fs::perms(0333));
            };
        const auto state = overwritingJob(2).first;
        {
            const PermissionsBind bound;
            // Clearing the capabilities can fail or be without effect, so a folder with the same
            // mode is tried first. If it can be listed the refusal cannot be produced here and the
            // test is skipped. The block ends right after the export, giving the rights back
            // before the checks read the folder.
            const auto probe = folder.path() / "probe";
            fs::create_directories(probe);
            fs::permissions(probe, fs::perms(0333));
            std::error_code unreadable;
            fs::directory_iterator listed(probe, unreadable);
            fs::permissions(probe, fs::perms::owner_all);
            if (!unreadable)
                GTEST_SKIP() << "permission bits cannot bind this process";
            EXPECT_ANY_THROW(FileWritingProcess(state).perform());
        }
        EXPECT_NE(state->data().status, ProcessStateData::Status::completed);
        fs::permissions(framesFolder(), fs::perms::owner_all);
        EXPECT_EQ(folderContents(framesFolder()), earlier);
        EXPECT_EQ(folderItems(folder.path() / "out"), std::vector<std::string>{"frames"}) << "no staging folder left";
        EXPECT_FALSE(fs::exists(trash() / "files" / "frames"));
    }
}

// What an export's folders are swapped for at a step: the folder at the
// name moves aside within the destination, and a link to a folder outside
// takes its name.
struct PlantedLink {
    const char* what;
    Step step;
    bool atTheStagingName;
};
const PlantedLink* plantedLink = nullptr;
fs::path plantedDestination;

void plantLink(const fs::path& name, const fs::path& target)
{
    // The rename keeps the folder and its contents within the destination, so the user's file can
    // still be found there. A descriptor already open on the folder stays valid; it is the name
    // that now leads elsewhere.
    fs::rename(name, plantedDestination / "moved aside");
    fs::create_directory_symlink(target, name);
}

TEST_F(ImageFolderTest, ALinkPutAtAFolderNameWhileTheFramesGoInPlaceChangesNothingOutside)
{
    static const PlantedLink cases[] = {
        {"the staging name once the frames are staged", Step::framesStaged, true},
        {"the frames name right after the swap", Step::exchanged, false},
        {"the staging name right after the swap", Step::exchanged, true},
        {"the frames name once the other items moved", Step::otherItemsMoved, false},
        {"the staging name once the other items moved", Step::otherItemsMoved, true},
        {"the frames name once the earlier frames are in the trash", Step::earlierFramesTrashed, false},
        {"the frames name once the earlier frames are retired", Step::earlierFramesRetired, false},
    };
    for (const auto& planted : cases) {
        SCOPED_TRACE(planted.what);
        earlierExport(3);
        fs::remove_all(folder.path() / "elsewhere");
        // The folder outside holds what an export would act on in its own: numbered pictures it
        // might replace, trash or remove, a free lock and a record. A step that follows the link
        // by name could therefore change something here.
        folder.write("elsewhere/0.png", "theirs");
        folder.write("elsewhere/9.png", "theirs");
        folder.write("elsewhere/.vellora-export.lock");
        folder.write("elsewhere/.vellora-export.record", "theirs");
        const auto outside = output_test::treeContents(folder.path() / "elsewhere");
        plantedLink = &planted;
        plantedDestination = folder.path() / "out";
        ImageFolderStaging::stepReached = [](Step step) {
            if (step != plantedLink->step)
                return;
            // Disarming comes first, so the hook plants at most one link. Leaving the loop right
            // after the rename also avoids going on with a listing whose folder has just changed.
            ImageFolderStaging::stepReached = nullptr;
            for (const auto& entry : fs::directory_iterator(plantedDestination)) {
                const auto name = entry.path().filename().string();
                if (plantedLink->atTheStagingName ? name.starts_with(".frames.") : name == "frames")
                    return plantLink(entry.path(), plantedDestination.parent_path() / "elsewhere");
            }
        };
        const auto noHook = qScopeGuard([] { ImageFolderStaging::stepReached = nullptr; });
        // Whether the export fails or completes is left open. What counts is that the folder
        // outside is as it was and that the user's file is still somewhere in the destination.
        try {
            FileWritingProcess(overwritingJob(2).first).perform();
        } catch (const std::exception&) {
        }
        EXPECT_EQ(output_test::treeContents(folder.path() / "elsewhere"), outside) << "nothing outside written, moved or removed";
        bool usersFileKept = false;
        // Searched through the whole tree, since the file can be in the frames folder or in the
        // one moved aside. The iterator does not follow links, so the folder outside is not
        // searched.
        for (const auto& entry : fs::recursive_directory_iterator(folder.path() / "out"))
            usersFileKept = usersFileKept || (entry.path().filename() == "notes.txt" && contents(entry.path()) == "the photographer's");
        EXPECT_TRUE(usersFileKept) << "the user's file stays in the destination";
        fs::remove_all(folder.path() / "out");
    }
}

fs::path linkedPhotos;
int temporariesNamed = 0;

TEST_F(ImageFolderTest, AStagingFolderSwappedForALinkWhileFramesAreWrittenWritesAndRemovesNothingOutside)
{
    folder.write("photos/0.png", "a photo");
    folder.write("photos/1.png", "a photo");
    folder.write("photos/9.png", "a photo");
    const auto photos = output_test::treeContents(folder.path() / "photos");
    linkedPhotos = folder.path() / "photos";
    plantedDestination = folder.path() / "out";
    temporariesNamed = 0;
    // The helper's reference export writes files as well, so it has to be over before the counting
    // starts. From here the first temporary is the record of the staging folder and the second
    // belongs to a frame.
    const auto state = overwritingJob(3).first;
    // The staging folder's record is written first, then the frames: while
    // the first one is written, the staging name becomes a link.
    platform::AtomicFile::stepReached = [](platform::AtomicFile::Step) {
        if (++temporariesNamed != 2)
            return;
        for (const auto& entry : fs::directory_iterator(plantedDestination)) {
            if (entry.path().filename().string().starts_with(".frames.")) {
                plantLink(entry.path(), linkedPhotos);
                return;
            }
        }
    };
    const auto noHook = qScopeGuard([] { platform::AtomicFile::stepReached = nullptr; });
    EXPECT_ANY_THROW(FileWritingProcess(state).perform());
    EXPECT_GE(temporariesNamed, 2);
    EXPECT_EQ(output_test::treeContents(folder.path() / "photos"), photos) << "nothing written or removed through the link";
}

std::optional<UnwritableFolder> unwritableTrashItem;
fs::path trashedItems;

TEST_F(ImageFolderTest, ALockThatCannotLeaveTheTrashedEarlierFramesGoesWithTheNextSweep)
{
    // Once the earlier frames are in the trash, their folder there refuses
    // that the frames folder's lock leave it.
    earlierExport(3);
    auto earlier = folderChecksums(framesFolder());
    earlier.erase("notes.txt");
    const auto state = overwritingJob(2).first;
    // The expected folder is the reference plus the user's file, read before the export. The trash
    // holds one entry when the hook runs, as the earlier export's helper emptied it, so the hook
    // can take the first item it finds.
    auto expected = folderChecksums(folder.path() / "reference" / "frames");
    expected["notes.txt"] = folderChecksums(framesFolder())["notes.txt"];
    trashedItems = trash() / "files";
    ImageFolderStaging::stepReached = [](Step step) {
        if (step == Step::earlierFramesTrashed)
            unwritableTrashItem.emplace(fs::directory_iterator(trashedItems)->path());
    };
    const auto noHook = qScopeGuard([] {
        ImageFolderStaging::stepReached = nullptr;
        unwritableTrashItem.reset();
    });
    FileWritingProcess(state).perform();
    // The optional tells whether the step was reached. The probe inside the folder then tells
    // whether this user is held back at all, since the lock leaves without trouble where the
    // folder stays writable.
    ASSERT_TRUE(unwritableTrashItem);
    if (unwritableTrashItem->refusal().empty())
        GTEST_SKIP() << "this process writes into any folder";
    // The sweep needs the folder writable to remove the lock, so the obstacle goes first.
    unwritableTrashItem.reset();
    vellora::OutputReservation::removeAbandoned(folder.path() / "out");
    EXPECT_EQ(folderChecksums(framesFolder()), expected) << "no record left";
    const auto trashed = trashedFolders(trash());
    ASSERT_EQ(trashed.size(), 1u);
    EXPECT_EQ(folderChecksums(trashed.begin()->second), earlier) << "no lock left with the earlier frames";
}

fs::path boundFrameSource;
bool frameBound = false;

TEST_F(ImageFolderTest, AFrameThatCannotBeRemovedFromAFailedExportsStagingFolderGoesWithALaterSweep)
{
    // Once the frames are staged, a mount over one of them makes its
    // removal fail (EBUSY), and the export fails there: its own cleanup and
    // the sweep after it cannot remove that frame; the sweep once the mount
    // is gone removes all.
    const auto earlier = earlierExport(3);
    const auto state = overwritingJob(2).first;
    folder.write("held", "a mount over a frame");
    boundFrameSource = folder.path() / "held";
    frameBound = false;
    ImageFolderStaging::stepReached = [](Step step) {
        if (step != Step::framesStaged)
            return;
        // The mount stays until it is taken off below, and it holds the superuser's removal back
        // too. The exception is thrown whether or not the mount succeeded, so the export fails
        // either way and the flag decides below if the rest can be checked.
        for (const auto& entry : fs::directory_iterator(boundFrameSource.parent_path() / "out")) {
            if (entry.path().filename().string().starts_with(".frames."))
                frameBound = ::mount(boundFrameSource.c_str(), (entry.path() / "0.png").c_str(), nullptr, MS_BIND, nullptr) == 0;
        }
        throw std::runtime_error("the export stops once its frames are staged");
    };
    const auto noHook = qScopeGuard([] { ImageFolderStaging::stepReached = nullptr; });
    EXPECT_ANY_THROW(FileWritingProcess(state).perform());
    if (!frameBound)
        GTEST_SKIP() << "this process cannot mount";
    const auto destination = folder.path() / "out";
    // This first sweep may remove the rest of the staging folder but not the frame under the
    // mount. What it leaves must still be recognisable as an export's, or the sweep after the
    // unmount would pass it over.
    vellora::OutputReservation::removeAbandoned(destination);
    for (const auto& entry : fs::directory_iterator(destination)) {
        if (entry.path().filename().string().starts_with(".frames."))
            ::umount((entry.path() / "0.png").c_str());
    }
    vellora::OutputReservation::removeAbandoned(destination);
    EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"}) << "nothing of the export's left";
    EXPECT_EQ(folderContents(framesFolder()), earlier);
}

fs::path arrivingFolder;

TEST(ImageFolderNetworkFileSystemTest, AFileSavedIntoTheFramesFolderDuringThePublishStaysWithTheUsersItems)
{
    constexpr char folderVariable[] = "VELLORA_ARRIVING_ITEM_FOLDER";
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        FileWritingProcess(shadedFolderJob(parentFolder->path(), 50)).perform();
        parentFolder->write("out/frames/holiday.txt", "the photographer's");
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    runAsOnANetworkFileSystem(root, [&] {
        arrivingFolder = root / "out" / "frames";
        // The step comes after the user's items have been moved out of the frames folder, so this
        // file is one that move could not include. Unless the export looks again, the folder would
        // go to the trash with the file in it.
        ImageFolderStaging::stepReached = [](Step step) {
            if (step == Step::otherItemsMoved)
                std::ofstream(arrivingFolder / "late.txt") << "saved meanwhile";
        };
        FileWritingProcess(shadedFolderJob(root, 0)).perform();
    });
    qunsetenv(folderVariable);
    EXPECT_EQ(contents(root / "out" / "frames" / "late.txt"), "saved meanwhile");
    EXPECT_EQ(contents(root / "out" / "frames" / "holiday.txt"), "the photographer's");
    // Looks at the trash from the parent, where the path is given outright, as the data home was
    // set in the child alone.
    for (const auto& [path, place] : trashedFolders(root / "data" / "Trash"))
        EXPECT_FALSE(fs::exists(place / "late.txt")) << "nothing of the user's in the trash";
}

} // namespace
