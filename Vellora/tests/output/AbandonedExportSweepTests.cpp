/*
 * Runs exports into folders that hold what killed exports could have left, and compares the
 * folders afterwards. The leftovers are staging folders with a free lock and records naming a
 * staging folder and a trash place, either planted by hand or made by a real export killed in a
 * child process. An export of frames or of a table sweeps its destination for them, so performing
 * a job is what sets off the sweep. The static stepReached hooks kill or interleave exports at a
 * chosen step, and a test that sets one in its own process has to clear it.
 */
#include "Vellora/output/FileWritingProcess.h"

#include "Vellora/model/ProcessState.h"
#include "Vellora/model/ProcessStateData.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/model/TimelapseFrame.h"
#include "Vellora/output/ImageFolderStaging.h"
#include "Vellora/output/TimelapseWriterFailure.h"
#include "Vellora/tests/output/ExportFolders.h"
#include "Vellora/tests/output/FolderItems.h"
#include "Vellora/tests/output/ScopedDataHome.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/TrashReservation.h"
#include "Platform/foundation/URLPath.h"
#include "testing/FrameFileName.h"
#include "testing/NamedPipe.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QScopeGuard>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using vellora::FileWritingProcess;
using vellora::ImageFolderStaging;
using vellora::ProcessState;
using vellora::ProcessStateData;
using vellora::TimelapseExport;
using vellora::TimelapseFrame;
using vellora_testing::folderItems;

namespace fs = std::filesystem;

namespace {

void exportFrames(const fs::path& root)
{
    FileWritingProcess(output_test::overwritingFolderJob(root, 2, 40, 30)).perform();
}

// A table export of one frame into `destination`, named `name`.
std::shared_ptr<ProcessState> tableJob(const fs::path& destination, const QString& name)
{
    ProcessStateData data;
    data.status = ProcessStateData::Status::processing;
    data.frames = {TimelapseFrame(QUrl::fromLocalFile(QStringLiteral("/frames/0.jpg")))};
    // Writes one .csv into the destination and no frames folder, so any other change there is the
    // sweep's work.
    data.timelapseExport.content = TimelapseExport::Content::tables;
    data.timelapseExport.filename = name;
    data.timelapseExport.destinationURL = platform::fileURL(destination);
    data.edition.contentEncoding.resolution = vellora::ContentEncoding::Resolution::Preset::preset1080p;
    return ProcessState::make(data);
}

// The fields are separated by a NUL byte, with none at the end: staging name, trash place and, if
// given, the folder name the frames are to be renamed into. The byte is appended as a char,
// because a string literal holding it would be read as ending there.
std::string record(const std::string& stagingName, const fs::path& trashPlace, const std::string& renamedInto = {})
{
    std::string text = stagingName + '\0' + trashPlace.string();
    if (!renamedInto.empty())
        text.append(1, '\0').append(renamedInto);
    return text;
}

// A staging folder's name for a process that has ended.
std::string deadStagingName(const std::string& framesName, char mark)
{
    // For "frames" and '2' this gives .frames. followed by the ended process's id and
    // .0123456789abcde2.partial. The mark keeps the names of different cases apart.
    return "." + framesName + "." + std::to_string(output_test::endedProcessId()) + ".0123456789abcde" + mark + ".partial";
}

// What can be planted where the sweep reads: a named pipe, or a device,
// which only the superuser can make.
struct Planted {
    const char* what;
    // False when the system refuses, which the tests report as a skip instead of a failure.
    std::function<bool(const fs::path&)> make;
    std::function<bool(const struct stat&)> isIt;
};

const std::vector<Planted>& plantedKinds()
{
    static const std::vector<Planted> kinds{
        {"a named pipe", [](const fs::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
         [](const struct stat& status) { return S_ISFIFO(status.st_mode); }},
        {"a device", [](const fs::path& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         [](const struct stat& status) { return S_ISCHR(status.st_mode); }},
    };
    return kinds;
}

// Uses lstat, which neither opens the file nor follows a link: opening a pipe could block, and a
// link put in its place must not pass as the original.
bool isStill(const Planted& kind, const fs::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && kind.isIt(status);
}

TEST(AbandonedExportSweepTest, ANamedPipeOrADeviceWhereARecordIsReadIsLeftAloneAndTheExportEndsInTime)
{
    // Kinds that cannot be made are collected, so the others are still checked before the test
    // reports itself as skipped.
    std::string skipped;
    for (const auto& kind : plantedKinds()) {
        // In a folder of the destination, and in a staging folder a killed
        // export left with its free lock.
        for (const bool inStaging : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (inStaging ? " in a staging folder" : " in a folder of the destination"));
            vellora_testing::TemporaryFolder root;
            output_test::writeFrames(root.path(), 2, 0);
            const auto stagingName = deadStagingName("frames", '0');
            root.write("out/photos/holiday.jpg", "a photo");
            // Nobody holds this lock and the folder's name carries an ended process's id, so the
            // folder counts as abandoned and the sweep looks into it.
            root.write("out/" + stagingName + "/.vellora-export.lock");
            const auto planted = root.path() / "out" / (inStaging ? stagingName : "photos") / ImageFolderStaging::recordName;
            if (!kind.make(planted)) {
                skipped += std::string(kind.what) + " cannot be made here ";
                continue;
            }
            const auto state = output_test::overwritingFolderJob(root.path(), 2, 40, 30);
            // Opening a pipe for reading waits for a writer, so a plain open of the planted file
            // would hang the export. This call runs the export and tells whether it ended without
            // such a wait.
            EXPECT_TRUE(vellora_testing::endsWithoutWaitingFor(planted, [&] {
                try {
                    FileWritingProcess(state).perform();
                } catch (const std::exception& failure) {
                    ADD_FAILURE() << failure.what();
                }
            }));
            EXPECT_EQ(state->data().status, ProcessStateData::Status::completed);
            EXPECT_TRUE(isStill(kind, planted)) << "left alone";
            EXPECT_EQ(output_test::contents(root.path() / "out" / "photos" / "holiday.jpg"), "a photo");
        }
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not checked: " << skipped;
}

TEST(AbandonedExportSweepTest, ANamedPipeOrADeviceWhereTheLockBelongsFailsTheExportInTimeWithThatReason)
{
    std::string skipped;
    for (const auto& kind : plantedKinds()) {
        SCOPED_TRACE(kind.what);
        vellora_testing::TemporaryFolder root;
        output_test::writeFrames(root.path(), 2, 0);
        // The frames folder is there already, so the export has to lock it before replacing it,
        // and finds the planted file under the lock's name.
        const auto framesFolder = root.path() / "out" / "frames";
        fs::create_directories(framesFolder);
        const auto lock = framesFolder / ImageFolderStaging::lockName;
        if (!kind.make(lock)) {
            skipped += std::string(kind.what) + " cannot be made here ";
            continue;
        }
        std::string failure;
        EXPECT_TRUE(vellora_testing::endsWithoutWaitingFor(lock, [&] {
            try {
                exportFrames(root.path());
            } catch (const vellora::TimelapseWriterFailure& error) {
                failure = error.what();
            }
        }));
        EXPECT_TRUE(failure.ends_with("cannot lock " + framesFolder.string() + ": " + lock.string() + " is not a regular file")) << failure;
        EXPECT_TRUE(isStill(kind, lock));
        // The lock is taken before anything is staged, so a failure at this point leaves no second
        // folder.
        EXPECT_EQ(folderItems(root.path() / "out"), std::vector<std::string>{"frames"}) << "nothing staged";
    }
    if (!skipped.empty())
        GTEST_SKIP() << "not checked: " << skipped;
}

TEST(AbandonedExportSweepTest, RecordsFoundInTheDestinationNeverMakeTheSweepActOutsideIt)
{
    // Records copied or restored with old leftovers, or planted in a shared
    // destination, each naming something outside it: a free lock, an empty
    // place with its information file as a trash holds them, and one beside
    // the working folder. Where a record names something else outside, its
    // trash place is one of the destination's own trash, so that the trash
    // place is not what keeps the sweep in. The sweep of the next export
    // into the destination leaves everything as it is.
    struct Case {
        const char* what;
        std::function<void(const vellora_testing::TemporaryFolder& root)> plant;
    };
    const auto outside = [](const vellora_testing::TemporaryFolder& root) { return root.path() / "outside"; };
    // A place of the destination's own trash that holds earlier frames.
    const auto keptPlace = [](const vellora_testing::TemporaryFolder& root) {
        fs::create_directories(root.path() / "shared");
        const auto places = platform::TrashReservation::placesFolderFor(root.path() / "shared");
        EXPECT_TRUE(places);
        // Falls back to a folder inside the root, because the check above reports a missing trash
        // but does not stop the test.
        const auto place = places.value_or(root.path() / "data") / "place";
        fs::create_directories(place);
        std::ofstream(place / "0.png") << "an earlier frame";
        return place;
    };
    const std::vector<Case> cases{
        {"a lock outside",
         [&](const auto& root) { root.write("shared/photos/.vellora-export.record", record(deadStagingName("photos", '1'), outside(root))); }},
        {"a trash place outside for new frames",
         [&](const auto& root) {
             // The record lies in the staging folder itself, beside new frames that have not yet
             // gone in place.
             const auto staging = deadStagingName("frames", '2');
             root.write("shared/" + staging + "/.vellora-export.lock");
             root.write("shared/" + staging + "/0.png", "a new frame");
             root.write("shared/" + staging + "/.vellora-export.record", record(staging, outside(root) / "files" / "place"));
         }},
        {"a trash place outside for the earlier frames",
         [&](const auto& root) {
             // Here the record is in the frames folder, so the staging folder it names holds the
             // earlier frames, set aside but not yet in the trash.
             const auto staging = deadStagingName("frames", '3');
             root.write("shared/" + staging + "/.vellora-export.lock");
             root.write("shared/" + staging + "/0.png", "an earlier frame");
             root.write("shared/frames/.vellora-export.record", record(staging, outside(root) / "files" / "place"));
         }},
        {"a relative place",
         [&](const auto& root) { root.write("shared/photos/.vellora-export.record", record(deadStagingName("photos", '4'), "relative")); }},
        {"a staging name with a slash",
         [&](const auto& root) {
             // Joined to the destination, the recorded name leads out of it to a folder that
             // otherwise looks abandoned, with a free lock and an ended process's id. The path in
             // the name is all that gives it away.
             const auto staging = deadStagingName("frames", '5');
             root.write("outside/" + staging + "/.vellora-export.lock");
             root.write("outside/" + staging + "/0.png", "their frame");
             root.write("shared/photos/.vellora-export.record", record("../outside/" + staging, keptPlace(root)));
         }},
        {"a frames folder outside to go in place by renames",
         [&](const auto& root) {
             // The third field is the target of the renames: joined to the destination, ../escaped
             // would take secret.txt to a folder beside it.
             const auto staging = deadStagingName("frames", '6');
             root.write("shared/" + staging + "/.vellora-export.lock");
             root.write("shared/" + staging + "/secret.txt", "theirs");
             root.write("shared/" + staging + "/.vellora-export.record", record(staging, keptPlace(root), "../escaped"));
         }},
    };
    const auto workingFolder = fs::current_path();
    // The working folder belongs to the whole process, so it is put back for later tests, also
    // when an export throws.
    const auto backToWorkingFolder = qScopeGuard([&] { fs::current_path(workingFolder); });
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.what);
        vellora_testing::TemporaryFolder root;
        // Keeps the trash inside the root, so that it is part of the compared tree and the user's
        // real one is not involved.
        const output_test::ScopedDataHome dataHome(root.path() / "data");
        // The targets must really exist, or a sweep that followed a record would find nothing to
        // change and pass.
        root.write("outside/.vellora-export.lock");
        fs::create_directories(root.path() / "outside" / "files" / "place");
        root.write("outside/info/place.trashinfo", "[Trash Info]\nPath=place\nDeletionDate=2026-01-01T00:00:00\n");
        // Resolved against the working folder set below, the recorded place "relative" is this
        // folder.
        root.write("working/relative/.vellora-export.lock");
        entry.plant(root);
        fs::current_path(root.path() / "working");
        // Taken after planting and before the export, so that the planted files count as things to
        // keep.
        auto expected = output_test::treeContents(root.path());

        FileWritingProcess(tableJob(root.path() / "shared", QStringLiteral("tables"))).perform();

        // The new table is the one allowed difference. Its text is copied from the result, so its
        // content is not what is checked here.
        expected["shared/tables.csv"] = output_test::contents(root.path() / "shared" / "tables.csv");
        EXPECT_EQ(output_test::treeContents(root.path()), expected);
    }
}

// Set for the export that runs while the first one holds its place in the
// trash.
std::function<void()> whileThePlaceIsKept;

TEST(AbandonedExportSweepTest, TwoExportsSharingATrashEachTrashTheirEarlierFramesUnderTheirOwnInformation)
{
    // One export into "two" was killed with a place kept in the trash, which
    // the user then emptied. An export into "one" keeps the freed place;
    // meanwhile the next export into "two" sweeps what the killed one left.
    constexpr char folderVariable[] = "VELLORA_SHARED_TRASH_FOLDER";
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    // The death test runs this test again in a child, which finds the variable set and takes the
    // parent's folders instead of making its own. Only the parent fills parentFolder, so only the
    // parent removes the folders.
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        for (const char* name : {"one", "two"}) {
            output_test::writeFrames(parentFolder->path() / name, 2, 50);
            exportFrames(parentFolder->path() / name);
            // The source frames are rewritten after the first export, so out/frames holds an
            // earlier set for the next export to replace.
            output_test::writeFrames(parentFolder->path() / name, 2, 0);
        }
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto trash = root / "data" / "Trash";
    const output_test::ScopedDataHome dataHome(root / "data");
    const std::map<std::string, std::map<std::string, std::string>> earlier{
        {"one", output_test::folderChecksums(root / "one" / "out" / "frames")},
        {"two", output_test::folderChecksums(root / "two" / "out" / "frames")}};
    const auto killedWithAPlaceKept = [&] {
        rlimit limit{};
        ::setrlimit(RLIMIT_CORE, &limit);
        platform::TrashReservation::stepReached = [](platform::TrashReservation::Step step) {
            if (step == platform::TrashReservation::Step::placeKept)
                ::raise(SIGKILL);
        };
        exportFrames(root / "two");
        // Reached only if the step never came: exit code 0 then fails the check for SIGKILL, and
        // no destructor runs in the child.
        std::_Exit(0);
    };
    EXPECT_EXIT(killedWithAPlaceKept(), testing::KilledBySignal(SIGKILL), "");
    qunsetenv(folderVariable);
    // Empties the trash while the record left by the killed export still names its place there.
    // That freed place can now be kept by another export.
    fs::remove_all(trash / "files");
    fs::remove_all(trash / "info");

    std::string secondFailure;
    // A failure is kept as text, so that it does not pass out through the hook into the first
    // export.
    whileThePlaceIsKept = [&] {
        try {
            exportFrames(root / "two");
        } catch (const std::exception& failure) {
            secondFailure = failure.what();
        }
    };
    platform::TrashReservation::stepReached = [](platform::TrashReservation::Step step) {
        if (step != platform::TrashReservation::Step::placeKept)
            return;
        // Cleared before the nested export, which reaches the same step and would otherwise start
        // yet another export from inside itself.
        platform::TrashReservation::stepReached = nullptr;
        whileThePlaceIsKept();
    };
    // whileThePlaceIsKept refers to local variables of this test, so both hooks are cleared on
    // every way out, including a failed ASSERT.
    const auto noHook = qScopeGuard([] {
        platform::TrashReservation::stepReached = nullptr;
        whileThePlaceIsKept = nullptr;
    });
    try {
        exportFrames(root / "one");
    } catch (const std::exception& failure) {
        ADD_FAILURE() << "the first export failed: " << failure.what();
    }
    EXPECT_EQ(secondFailure, "");

    const auto trashed = output_test::trashedFolders(trash);
    for (const char* name : {"one", "two"}) {
        SCOPED_TRACE(name);
        const auto destination = root / name / "out";
        EXPECT_EQ(folderItems(destination), std::vector<std::string>{"frames"});
        // Trashed folders are looked up by the path they came from, and one path may have several,
        // so the range is counted: exactly one is right.
        const auto [first, end] = trashed.equal_range(fs::canonical(destination / "frames"));
        ASSERT_EQ(std::distance(first, end), 1);
        EXPECT_EQ(output_test::folderChecksums(first->second), earlier.at(name));
    }
}

TEST(AbandonedExportSweepTest, TheNextExportIntoTheDestinationRemovesWhatAKilledExportMadeAndOnlyThat)
{
    // Each export runs in a child process (this test run again) that is
    // killed at one point; the destinations are the parent's, one per point,
    // each with the user's files that look like an export's.
    constexpr char folderVariable[] = "VELLORA_KILLED_LEFTOVERS_FOLDER";
    struct KillPoint {
        std::string name;
        int signal;
        std::function<void(const fs::path& root)> killedExport;
        // Files that are there before the killed export and stand in its way; they must survive
        // with their text.
        std::vector<std::string> usersOwn = {};
    };
    const std::vector<KillPoint> points{
        {"right after the staging folder is made", SIGKILL,
         [](const fs::path& root) {
             ImageFolderStaging::stepReached = [](ImageFolderStaging::Step step) {
                 if (step == ImageFolderStaging::Step::stagingMade)
                     ::raise(SIGKILL);
             };
             exportFrames(root);
         }},
        {"with the table's temporary named", SIGKILL,
         [](const fs::path& root) {
             platform::AtomicFile::stepReached = [](platform::AtomicFile::Step) { ::raise(SIGKILL); };
             FileWritingProcess(tableJob(root / "out", QStringLiteral("lum"))).perform();
         }},
        {"while a free name is reserved", SIGXFSZ,
         [](const fs::path& root) {
             // A file size limit of zero makes the first byte written to a file raise SIGXFSZ. The
             // user's lum.csv already has the wanted name, so the export has to reserve another
             // one.
             rlimit limit{};
             ::setrlimit(RLIMIT_FSIZE, &limit);
             FileWritingProcess(tableJob(root / "out", QStringLiteral("lum"))).perform();
         },
         {"lum.csv"}},
    };
    const std::vector<std::string> lookAlikes{"empty (0).csv", "notes.csv.4242.AbCd12"};
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        for (const auto& point : points) {
            output_test::writeFrames(parentFolder->path() / point.name, 2, 0);
            for (const auto& name : lookAlikes)
                parentFolder->write(point.name + "/out/" + name);
            for (const auto& name : point.usersOwn)
                parentFolder->write(point.name + "/out/" + name, "the user's");
        }
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    for (const auto& point : points) {
        SCOPED_TRACE(point.name);
        const auto killed = [&] {
            // SIGXFSZ dumps core by default; the zero limit keeps a core file from being written.
            rlimit limit{};
            ::setrlimit(RLIMIT_CORE, &limit);
            point.killedExport(root / point.name);
            std::_Exit(0);
        };
        EXPECT_EXIT(killed(), testing::KilledBySignal(point.signal), "");
        const auto destination = root / point.name / "out";
        auto expected = lookAlikes;
        expected.insert(expected.end(), point.usersOwn.begin(), point.usersOwn.end());
        // If the kill came too early to leave anything, the sweep below would have nothing to
        // remove and the test would prove nothing.
        EXPECT_GT(folderItems(destination).size(), expected.size()) << "the kill left something";

        // Uses another name than the killed export, so that no leftover disappears merely by being
        // overwritten.
        FileWritingProcess(tableJob(destination, QStringLiteral("next"))).perform();

        expected.push_back("next.csv");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderItems(destination), expected);
        for (const auto& name : point.usersOwn)
            EXPECT_EQ(output_test::contents(destination / name), "the user's");
    }
    // Unset only after the loop, because the child of every point needs it.
    qunsetenv(folderVariable);
}

} // namespace
