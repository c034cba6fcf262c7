/*
 * Follows one lock from creation to release, checking that nobody else can create, acquire, take
 * over or remove its file meanwhile.
 */
#include "Platform/foundation/WriterLock.h"

#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

using platform::WriterLock;

namespace {

// What `removeIfFree` gives in another process, which sees the file as any
// later process does.
bool removedByAnotherProcess(const std::filesystem::path& path)
{
    // The child reports through its exit status, 0 for removed, and leaves by _exit so that no
    // exit handlers of the test program run.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(WriterLock::removeIfFree(path) ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as not having removed the file.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(WriterLockTest, AHeldLockKeepsItsFileFromEveryOtherWriterUntilItGoes)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.path() / "partial";
    {
        auto lock = WriterLock::create(path, 0644);
        ASSERT_TRUE(lock);
        EXPECT_FALSE(WriterLock::create(path, 0644)) << "never over an existing file";
        EXPECT_FALSE(WriterLock::acquire(path)) << "another open file description of this process";
        EXPECT_EQ(errno, EWOULDBLOCK);
        EXPECT_FALSE(WriterLock::takeOver(path));
        EXPECT_FALSE(removedByAnotherProcess(path));
        EXPECT_TRUE(std::filesystem::exists(path));
        auto moved = std::move(*lock);
        // Destroying the moved-from lock must not release what the new owner holds; that ends at
        // the closing brace.
        lock.reset();
        EXPECT_FALSE(removedByAnotherProcess(path)) << "a moved lock is still held";
    }
    EXPECT_TRUE(removedByAnotherProcess(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(WriterLock::takeOver(path)) << "nothing to take over";
}
