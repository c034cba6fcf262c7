/*
 * Makes reservations in the trash fail, be killed or meet a link, and checks that nothing is left
 * behind and that the error tells the system's reason. The trash is chosen through XDG_DATA_HOME,
 * or lies at the top of a separately mounted file system. Both the environment and the process
 * limits are shared by the whole test program, so each change made in it is undone by a scope
 * guard or kept to a child process.
 */
#include "Platform/foundation/TrashReservation.h"

#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QScopeGuard>
#include <QtCore/QString>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fills the file system of `folder` until it takes no more.
void fill(const fs::path& folder)
{
    std::ofstream file(folder / "filler", std::ios::binary);
    const std::string block(65536, 'x');
    // Flushing after each block makes a full disk show at once instead of staying hidden in the
    // stream's buffer.
    while (file.write(block.data(), static_cast<std::streamsize>(block.size())) && file.flush()) {
    }
}

TEST(TrashReservationTest, AnInformationFileThatCannotBeWrittenGivesTheSystemsReasonAndLeavesNothing)
{
    vellora_testing::TemporaryFolder folder;
    // A folder to trash, its trash, and how to undo what makes it fail.
    struct Setup {
        fs::path frames;
        fs::path trash;
        std::function<void()> undo;
    };
    struct Case {
        const char* name;
        // None when the failure cannot be made here.
        std::function<std::optional<Setup>()> make;
        // The errno value whose system text must appear in the exception's message.
        int reason;
    };
    const std::vector<Case> cases{
        {"a file size limit",
         [&]() -> std::optional<Setup> {
             const auto frames = folder.write("limited/frames/0.png", "a frame").parent_path();
             const auto trash = fs::path(qEnvironmentVariable("XDG_DATA_HOME").toStdString()) / "Trash";
             // Both folders are made beforehand, as the checks below call is_empty, which throws
             // when a folder is missing.
             fs::create_directories(trash / "files");
             fs::create_directories(trash / "info");
             rlimit previous{};
             ::getrlimit(RLIMIT_FSIZE, &previous);
             rlimit limit = previous;
             // Only the soft limit is lowered; the hard one stays, so the old value can be set
             // again without privileges.
             limit.rlim_cur = 8;
             // Crossing the limit raises SIGXFSZ, which ends the process by default. Once ignored,
             // the write fails with EFBIG instead, so this comes before the limit is set.
             const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
             ::setrlimit(RLIMIT_FSIZE, &limit);
             // The previous state is captured by value, as this function's locals are gone when
             // undo runs. The limit is lifted before the handler returns, so no write between the
             // two can end the process.
             return Setup{frames, trash, [previous, previousHandler] {
                              ::setrlimit(RLIMIT_FSIZE, &previous);
                              std::signal(SIGXFSZ, previousHandler);
                          }};
         },
         EFBIG},
        {"a full file system",
         [&]() -> std::optional<Setup> {
             const auto disk = folder.path() / "disk";
             fs::create_directories(disk);
             if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
                 return std::nullopt;
             // The trash standard keeps a user's trash for another file system in a folder at its
             // top, named after the user id.
             const auto trash = disk / (".Trash-" + std::to_string(::geteuid()));
             fs::create_directories(trash / "files");
             fs::create_directories(trash / "info");
             fs::create_directories(disk / "frames");
             // Comes last, so that the folders above are in place before the space runs out.
             fill(disk);
             return Setup{disk / "frames", trash, [disk] { ::umount(disk.c_str()); }};
         },
         ENOSPC},
    };
    std::string skipped;
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        const auto setup = failure.make();
        if (!setup) {
            skipped += std::string(failure.name) + " (mounting needs the superuser) ";
            continue;
        }
        // Runs at the end of this round, after the checks below; unmounting any earlier would take
        // away the folders they look at.
        const auto undoing = qScopeGuard(setup->undo);
        std::string message;
        try {
            platform::TrashReservation reservation(setup->frames);
            ADD_FAILURE() << "the place is kept";
        } catch (const fs::filesystem_error& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(std::strerror(failure.reason)), std::string::npos) << message;
        // The text for errno 0 would show that the real reason was lost before the message was
        // made.
        EXPECT_EQ(message.find(std::strerror(0)), std::string::npos) << message;
        EXPECT_TRUE(fs::is_empty(setup->trash / "info")) << "the information file goes";
        EXPECT_TRUE(fs::is_empty(setup->trash / "files"));
        EXPECT_TRUE(fs::is_directory(setup->frames)) << "the folder stays";
    }
    // Skipping ends the test, so it waits until the cases that can be made here have been checked.
    if (!skipped.empty())
        GTEST_SKIP() << "not checked: " << skipped;
}

TEST(TrashReservationTest, AProcessKilledAsItRecordsItsPlaceLeavesNothingInTheTrash)
{
    // The reservation runs in a child process (this test run again), killed
    // as it records its place, which it does before anything of the place
    // is made; the folder and the trash are the parent's.
    constexpr char folderVariable[] = "VELLORA_KILLED_RESERVATION_FOLDER";
    std::optional<vellora_testing::TemporaryFolder> parentFolder;
    // The child inherits the variable and therefore uses the parent's folder. Its own optional
    // stays empty, so it neither makes nor removes one.
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        parentFolder.emplace();
        parentFolder->write("frames/0.png", "a frame");
        qputenv(folderVariable, QByteArray::fromStdString(parentFolder->path().string()));
    }
    const fs::path root = qEnvironmentVariable(folderVariable).toStdString();
    const auto killedAsItRecords = [&] {
        rlimit limit{};
        ::setrlimit(RLIMIT_CORE, &limit);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "data").string()));
        // SIGKILL cannot be caught and runs no destructors, so whatever had been made by then
        // would stay for the parent to find.
        platform::TrashReservation reservation(root / "frames", [](const fs::path&) { ::raise(SIGKILL); });
        // Reached only if the callback did not end the process; a normal exit then fails the
        // expectation.
        std::_Exit(0);
    };
    EXPECT_EXIT(killedAsItRecords(), testing::KilledBySignal(SIGKILL), "");
    // Lets a repeated run in this process make a folder of its own.
    qunsetenv(folderVariable);
    for (const char* part : {"info", "files"}) {
        const auto folder = root / "data" / "Trash" / part;
        EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder)) << folder;
    }
}

TEST(TrashReservationTest, ALinkAtTheTrashsFilesOrInfoFolderIsRefusedAndNothingIsMadeWhereItLeads)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
    for (const char* part : {"files", "info"}) {
        SCOPED_TRACE(part);
        vellora_testing::TemporaryFolder root;
        const auto frames = root.write("out/frames/0.png", "a frame").parent_path();
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root.path() / "data").string()));
        fs::create_directories(root.path() / "data" / "Trash");
        fs::create_directories(root.path() / "elsewhere");
        fs::create_directory_symlink(root.path() / "elsewhere", root.path() / "data" / "Trash" / part);
        try {
            platform::TrashReservation reservation(frames);
            ADD_FAILURE() << "a linked trash folder was taken";
        } catch (const fs::filesystem_error& error) {
            // The link leads to a real folder, so this reason shows that the entry itself is
            // judged and not its target.
            EXPECT_EQ(error.code().value(), ENOTDIR) << error.what();
        }
        EXPECT_TRUE(fs::is_empty(root.path() / "elsewhere"));
    }
}

} // namespace
