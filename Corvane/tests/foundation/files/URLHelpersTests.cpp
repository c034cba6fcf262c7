/*
 * Checks the URL helpers in two groups: those that judge a URL by its path or extension, and those
 * that ask the file system. The first group uses made-up paths, while the second creates its items
 * in a temporary folder. The three check functions return an optional that is empty for a missing
 * item, whereas isReadable and isDeletable answer plain false for it. The permission test takes a
 * different route when run as root, because root is not held back by permission bits.
 */
#include "Corvane/foundation/files/URLHelpers.h"

#include "Corvane/tests/foundation/Nobody.h"
#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace corvane;

TEST(URLHelpers, TitlesAndExtensions)
{
    EXPECT_EQ(lastPathTitle(platform::fileURL("/a/clip.mov")), QStringLiteral("clip"));
    // Only the last extension is cut off.
    EXPECT_EQ(lastPathTitle(platform::fileURL("/a/archive.tar.gz")), QStringLiteral("archive.tar"));
    EXPECT_EQ(lastPathTitle(platform::fileURL("/a/folder")), QStringLiteral("folder"));
    // A leading dot belongs to the name and does not start an extension.
    EXPECT_EQ(lastPathTitle(platform::fileURL("/a/.hidden")), QStringLiteral(".hidden"));
    EXPECT_EQ(lastPathTitle(platform::fileURL("/a/Été 2024.jpg")), QStringLiteral("Été 2024"));
    EXPECT_EQ(lastPathTitle(root()), QStringLiteral("/"));
    EXPECT_EQ(lastPathTitle(QUrl(QStringLiteral("https://example.org/x/page.html"))), QStringLiteral("page"));
    EXPECT_EQ(replacingPathExtension(platform::fileURL("/a/clip.mov"), QStringLiteral("mp4")), platform::fileURL("/a/clip.mp4"));
    // With no extension to replace, the new one is appended.
    EXPECT_EQ(replacingPathExtension(platform::fileURL("/a/frames"), QStringLiteral("png")), platform::fileURL("/a/frames.png"));
}

TEST(URLHelpers, ParentTestsByComponentAndByText)
{
    const QUrl b = platform::fileURL("/a/b");
    // isParent compares whole path components, so /a/b contains /a/b/c and itself but not /a/bc.
    EXPECT_TRUE(isParent(b, platform::fileURL("/a/b/c")));
    EXPECT_TRUE(isParent(b, b));
    EXPECT_FALSE(isParent(b, platform::fileURL("/a/bc")));
    EXPECT_FALSE(isParent(platform::fileURL("/a/b/c"), b));
    // isFileParent compares plain text: /a/bc begins with /a/b and is accepted although it is a
    // sibling. The two functions are therefore not interchangeable.
    EXPECT_TRUE(isFileParent(b, platform::fileURL("/a/bc")));
    EXPECT_FALSE(isFileParent(b, platform::fileURL("/a/c")));
    // A path with an extension gives its parent folder; one without is taken as a folder and given
    // back unchanged.
    EXPECT_EQ(parentOrSelf(platform::fileURL("/a/clip.mov")), platform::fileURL("/a"));
    EXPECT_EQ(parentOrSelf(platform::fileURL("/a/folder")), platform::fileURL("/a/folder"));
}

TEST(URLHelpers, ConformanceLooksAtTheExtensionOnly)
{
    EXPECT_TRUE(conforms(platform::fileURL("/x/photo.jpg"), UTIType::image()));
    EXPECT_TRUE(conforms(platform::fileURL("/x/IMG_9.JPG"), UTIType::image()));
    EXPECT_TRUE(conforms(platform::fileURL("/x/DSC_1.NEF"), UTIType::image()));
    EXPECT_FALSE(conforms(platform::fileURL("/x/notes.txt"), UTIType::image()));
    EXPECT_FALSE(conforms(platform::fileURL("/x/photo"), UTIType::image()));
    // An empty list matches nothing, while in a longer list one match is enough: clip.mov is no
    // image but is a movie.
    EXPECT_FALSE(conforms(platform::fileURL("/x/photo.jpg"), QList<UTIType>{}));
    EXPECT_TRUE(conforms(platform::fileURL("/x/clip.mov"), QList<UTIType>{UTIType::image(), UTIType::movie()}));
    EXPECT_EQ(utiType(platform::fileURL("/x/a.png")), UTIType::png());
    EXPECT_FALSE(utiType(platform::fileURL("/x/a")));
}

TEST(URLHelpers, FileSystemTests)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl item = platform::fileURL(folder.write("item.txt", "x"));
    const QUrl missing = platform::fileURL(folder.path() / "missing");
    std::filesystem::create_symlink(folder.path() / "item.txt", folder.path() / "link");

    EXPECT_EQ(checkIsAlias(item), false);
    // A symbolic link counts as an alias, and the link itself is examined, not the plain file it
    // points to.
    EXPECT_EQ(checkIsAlias(platform::fileURL(folder.path() / "link")), true);
    EXPECT_EQ(checkIsAlias(missing), std::nullopt);
    EXPECT_EQ(checkIsOnMainDisk(root()), true);
    EXPECT_EQ(checkIsOnMainDisk(missing), std::nullopt);
    EXPECT_EQ(checkIsReadAndWrite(item), true);
    EXPECT_EQ(checkIsReadAndWrite(missing), std::nullopt);
    EXPECT_TRUE(isReadable(item));
    EXPECT_TRUE(isWritable(item));
    EXPECT_TRUE(isDeletable(item));
    EXPECT_FALSE(isReadable(missing));
    EXPECT_FALSE(isDeletable(missing));

    // For a URL that is not a local file these three answer true without any access test, so true
    // tells nothing about whether a web address can be read or changed.
    const QUrl web(QStringLiteral("https://example.org/a.jpg"));
    EXPECT_TRUE(isReadable(web));
    EXPECT_TRUE(isWritable(web));
    EXPECT_TRUE(isDeletable(web));
}

// The permission word once was tested against the mask 014 (group execute,
// others read), which says nothing about reading and writing.
TEST(URLHelpers, ReadAndWriteTestReflectsThisUsersAccess)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("item.txt", "x");
    // Exactly the bits of the old mask, and no write permission for anyone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_read);
    // The mode is 0414, so the owner may read but not write. An ordinary user can check that
    // directly; root could write regardless and needs the child process below.
    if (::geteuid() != 0) {
        EXPECT_EQ(checkIsReadAndWrite(platform::fileURL(path)), false);
        EXPECT_FALSE(isWritable(platform::fileURL(path)));
        EXPECT_TRUE(isReadable(platform::fileURL(path)));
        return;
    }
    // Once the child has given up root it needs execute permission for others to pass through the
    // folder. The file's read bit for others then lets it read, with no write bit to match.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    // Giving up root happens in a child so that later tests keep their rights. The child exits
    // with 0 whether or not the access was right, so the verdict lies in the text on stderr, which
    // the matcher compares. _Exit skips the exit handlers and static destructors inherited from
    // the parent.
    EXPECT_EXIT(
        {
            becomeNobodyOrExit();
            const bool asExpected = checkIsReadAndWrite(platform::fileURL(path)) == false && !isWritable(platform::fileURL(path)) && isReadable(platform::fileURL(path));
            std::fputs(asExpected ? "access as expected" : "wrong access", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "access as expected");
}

TEST(URLHelpers, SecuredReadHandsTheURLToTheAccessor)
{
    const QUrl url = platform::fileURL("/x/a.txt");
    // The accessor's own result comes back to the caller, so returning the path it was given shows
    // both that it ran and which URL it received.
    const std::optional<QString> result = readSecuredFileWithCoordinator(url, [](const QUrl& given) {
        return std::optional<QString>(given.toLocalFile());
    });
    EXPECT_EQ(result, QStringLiteral("/x/a.txt"));
}
