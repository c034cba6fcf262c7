#include "Platform/foundation/AtomicFile.h"

#include "Platform/foundation/WriterLock.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

using platform::AtomicFile;

namespace fs = std::filesystem;

namespace {

// Makes every file system refuse unnamed files to this process, as NFS, SMB
// and FUSE do; false when the system cannot.
bool refuseUnnamedFiles()
{
    // O_TMPFILE holds O_DIRECTORY, which every folder's opening has too.
    constexpr unsigned tmpfileBit = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        // The low half of the flags.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, tmpfileBit, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

fs::path sweptFolder;
bool sweptOnce = false;
bool sweptATemporary = false;

// What another process's sweep of temporaries left by killed writers does,
// once: it removes those whose lock is free.
void sweepOnce(AtomicFile::Step)
{
    if (std::exchange(sweptOnce, true))
        return;
    for (const auto& entry : fs::directory_iterator(sweptFolder)) {
        if (entry.path().filename().string().starts_with("settings.json."))
            sweptATemporary = platform::WriterLock::removeIfFree(entry.path()) || sweptATemporary;
    }
}

TEST(AtomicFileTest, ASweepInTheInstantANamedTemporaryIsMadeNeitherFailsTheWriteNorTakesTheFile)
{
    const auto writtenBesideASweep = [] {
        if (!refuseUnnamedFiles())
            std::_Exit(2);
        vellora_testing::TemporaryFolder folder;
        const auto path = folder.write("settings.json", "old");
        sweptFolder = folder.path();
        AtomicFile::stepReached = sweepOnce;
        const auto failure = AtomicFile::write(path, "new");
        // The sweep took the temporary in the instant before its lock.
        if (!sweptATemporary)
            std::_Exit(3);
        std::_Exit(!failure && contents(path) == "new" ? 0 : 1);
    };
    EXPECT_EXIT(writtenBesideASweep(), testing::ExitedWithCode(0), "");
}

} // namespace
