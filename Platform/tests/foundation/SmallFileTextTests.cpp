/*
 * Reads entries of several kinds with a bound of 5 bytes. An empty file gives an empty text, which
 * differs from the nothing given for a refusal.
 */
#include "Platform/foundation/SmallFileText.h"

#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

using platform::smallFileText;

TEST(SmallFileTextTest, OnlyARegularFileWithinTheBoundIsReadAndNothingElseIsWaitedOn)
{
    vellora_testing::TemporaryFolder folder;
    const auto small = folder.write("small", "12345");
    folder.write("large", "123456");
    folder.write("empty");
    // Opening a pipe for reading normally blocks until a writer comes, so a reader that did so
    // would hang here.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    // Leads to a file that is itself accepted, so only the link can be the reason for the refusal.
    std::filesystem::create_symlink(small, folder.path() / "link");
    std::filesystem::create_directory(folder.path() / "folder");

    const struct {
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {"small", "12345"}, {"empty", ""}, {"large", std::nullopt}, {"pipe", std::nullopt},
        {"link", std::nullopt}, {"folder", std::nullopt}, {"missing", std::nullopt},
    };
    for (const auto& expected : cases)
        EXPECT_EQ(smallFileText(folder.path() / expected.name, 5), expected.text) << expected.name;
}
