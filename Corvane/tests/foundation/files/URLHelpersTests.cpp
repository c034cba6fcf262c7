#include "Corvane/foundation/files/URLHelpers.h"

#include "Corvane/tests/foundation/Nobody.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace corvane;

namespace {

QUrl file(const char* path)
{
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

QUrl file(const std::filesystem::path& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

} // namespace

TEST(URLHelpers, TitlesAndExtensions)
{
    EXPECT_EQ(lastPathTitle(file("/a/clip.mov")), QStringLiteral("clip"));
    EXPECT_EQ(lastPathTitle(file("/a/archive.tar.gz")), QStringLiteral("archive.tar"));
    EXPECT_EQ(lastPathTitle(file("/a/folder")), QStringLiteral("folder"));
    EXPECT_EQ(lastPathTitle(file("/a/.hidden")), QStringLiteral(".hidden"));
    EXPECT_EQ(lastPathTitle(file("/a/Été 2024.jpg")), QStringLiteral("Été 2024"));
    EXPECT_EQ(lastPathTitle(root()), QStringLiteral("/"));
    EXPECT_EQ(lastPathTitle(QUrl(QStringLiteral("https://example.org/x/page.html"))), QStringLiteral("page"));
    EXPECT_EQ(replacingPathExtension(file("/a/clip.mov"), QStringLiteral("mp4")), file("/a/clip.mp4"));
    EXPECT_EQ(replacingPathExtension(file("/a/frames"), QStringLiteral("png")), file("/a/frames.png"));
}

TEST(URLHelpers, ParentTestsByComponentAndByText)
{
    const QUrl b = file("/a/b");
    EXPECT_TRUE(isParent(b, file("/a/b/c")));
    EXPECT_TRUE(isParent(b, b));
    EXPECT_FALSE(isParent(b, file("/a/bc")));
    EXPECT_FALSE(isParent(file("/a/b/c"), b));
    EXPECT_TRUE(isFileParent(b, file("/a/bc")));
    EXPECT_FALSE(isFileParent(b, file("/a/c")));
    EXPECT_EQ(parentOrSelf(file("/a/clip.mov")), file("/a"));
    EXPECT_EQ(parentOrSelf(file("/a/folder")), file("/a/folder"));
}

TEST(URLHelpers, ConformanceLooksAtTheExtensionOnly)
{
    EXPECT_TRUE(conforms(file("/x/photo.jpg"), UTIType::image()));
    EXPECT_TRUE(conforms(file("/x/IMG_9.JPG"), UTIType::image()));
    EXPECT_TRUE(conforms(file("/x/DSC_1.NEF"), UTIType::image()));
    EXPECT_FALSE(conforms(file("/x/notes.txt"), UTIType::image()));
    EXPECT_FALSE(conforms(file("/x/photo"), UTIType::image()));
    EXPECT_FALSE(conforms(file("/x/photo.jpg"), QList<UTIType>{}));
    EXPECT_TRUE(conforms(file("/x/clip.mov"), QList<UTIType>{UTIType::image(), UTIType::movie()}));
    EXPECT_EQ(utiType(file("/x/a.png")), UTIType::png());
    EXPECT_FALSE(utiType(file("/x/a")));
}

TEST(URLHelpers, FileSystemTests)
{
    vellora_testing::TemporaryFolder folder;
    const QUrl item = file(folder.write("item.txt", "x"));
    const QUrl missing = file(folder.path() / "missing");
    std::filesystem::create_symlink(folder.path() / "item.txt", folder.path() / "link");

    EXPECT_EQ(checkIsAlias(item), false);
    EXPECT_EQ(checkIsAlias(file(folder.path() / "link")), true);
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
    if (::geteuid() != 0) {
        EXPECT_EQ(checkIsReadAndWrite(file(path)), false);
        EXPECT_FALSE(isWritable(file(path)));
        EXPECT_TRUE(isReadable(file(path)));
        return;
    }
    std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    EXPECT_EXIT(
        {
            becomeNobodyOrExit();
            const bool asExpected = checkIsReadAndWrite(file(path)) == false && !isWritable(file(path)) && isReadable(file(path));
            std::fputs(asExpected ? "access as expected" : "wrong access", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "access as expected");
}

TEST(URLHelpers, SecuredReadHandsTheURLToTheAccessor)
{
    const QUrl url = file("/x/a.txt");
    const std::optional<QString> result = readSecuredFileWithCoordinator(url, [](const QUrl& given) {
        return std::optional<QString>(given.toLocalFile());
    });
    EXPECT_EQ(result, QStringLiteral("/x/a.txt"));
}
