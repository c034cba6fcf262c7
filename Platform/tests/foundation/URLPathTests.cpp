/*
 * Turns paths into file URLs and back, and checks that the bytes of a name survive, also when they
 * are not UTF-8. Paths are compared through filePath, which restores the bytes, while text taken
 * from a URL is for display. Cleaning and editing a URL must keep the untouched bytes as well.
 */
#include "Platform/foundation/URLPath.h"

#include <gtest/gtest.h>

TEST(URLPath, FileURLsAndPathsConvertBothWays)
{
    for (const char* path : {"/", "/tmp/a b/IMG 1.jpg", "/home/me/Été 2024 – vue.jpg", "/x/100%.png", "/x/#1?.tiff"}) {
        SCOPED_TRACE(path);
        const std::filesystem::path original(path);
        const QUrl url = platform::fileURL(original);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), QString::fromUtf8(path));
        EXPECT_EQ(platform::filePath(url), original);
    }
    // A URL that is not a local file gives an empty path.
    EXPECT_TRUE(platform::filePath(QUrl(QStringLiteral("https://example.com/a.jpg"))).empty());
    EXPECT_TRUE(platform::filePath(QUrl()).empty());
}

TEST(URLPath, NamesThatAreNoUtf8KeepTheirBytesThroughEveryConversion)
{
    // The literals are split after \xff because the "d" of "dir" is a hexadecimal digit and would
    // join the escape. In the last row ".." removes the folder before it and the final slash goes,
    // but "%41" stays as it is: it is part of the name and not an encoded "A".
    const struct {
        const char* path;
        const char* cleaned;
    } cases[] = {
        {"/photos/caf\xe9.jpg", "/photos/caf\xe9.jpg"},
        {"/photos/caf\xe9", "/photos/caf\xe9"},
        {"/photos/bad\xff" "dir/./IMG 1.jpg", "/photos/bad\xff" "dir/IMG 1.jpg"},
        {"/photos/bad\xff" "dir/../%41\xe9#?/", "/photos/%41\xe9#?"},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named.path);
        const QUrl url = platform::fileURL(named.path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(platform::filePath(url), named.path);
        // Writes the URL out fully encoded and parses it strictly, as a URL kept as text would be.
        EXPECT_EQ(platform::filePath(QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode)), named.path) << "as a saved URL";
        EXPECT_EQ(platform::filePath(platform::cleanedFileURL(url)), named.cleaned);
        EXPECT_EQ(platform::filePath(platform::resolvingSymlinksInPath(url)), named.cleaned) << "nothing there to resolve";
    }
}

TEST(URLPath, ANameKeepsEveryByteThroughTheURL)
{
    // A leading byte-order mark is part of the name; a path that starts with
    // two slashes names no host.
    for (const char* path : {"/photos/\xef\xbb\xbfshots", "/\xef\xbb\xbf", "//Server/x", "//Server/caf\xe9", "///Server/x"}) {
        SCOPED_TRACE(path);
        const QUrl url = platform::fileURL(path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(platform::filePath(url), path);
        EXPECT_EQ(platform::filePath(QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode)), path) << "as a saved URL";
    }
    // The two differ only in the three bytes of the mark, so dropping it would make two files
    // share one URL.
    EXPECT_NE(platform::fileURL("/photos/\xef\xbb\xbfshots"), platform::fileURL("/photos/shots"));
}

TEST(URLPath, EditsOfAPathThatIsNoUtf8KeepItsBytes)
{
    const QUrl folder = platform::fileURL("/photos/bad\xff" "dir");
    const QUrl movie = platform::fileURL("/photos/bad\xff" "dir/caf\xe9.mov");
    const struct {
        const char* what;
        QUrl edited;
        // Added text is stored as UTF-8, so "é" becomes the bytes c3 a9 beside the existing \xff.
        const char* path;
    } cases[] = {
        {"a component added", platform::appendingPathComponent(folder, QStringLiteral("Été/frames")), "/photos/bad\xff" "dir/\xc3\x89t\xc3\xa9/frames"},
        {"the last component taken off", platform::deletingLastPathComponent(movie), "/photos/bad\xff" "dir"},
        {"the extension taken off", platform::deletingPathExtension(movie), "/photos/bad\xff" "dir/caf\xe9"},
        {"an extension added", platform::appendingPathExtension(folder, QStringLiteral("é")), "/photos/bad\xff" "dir.\xc3\xa9"},
    };
    for (const auto& edit : cases) {
        EXPECT_TRUE(edit.edited.isLocalFile()) << edit.what;
        EXPECT_EQ(platform::filePath(edit.edited), edit.path) << edit.what;
    }
    EXPECT_EQ(platform::pathExtension(movie), QStringLiteral("mov"));
    // The lone byte e9 cannot be decoded, so the text has U+FFFD in its place and cannot be used
    // to find the file.
    EXPECT_EQ(platform::lastPathComponent(platform::deletingPathExtension(movie)), QStringLiteral("caf\uFFFD")) << "shown with the character it lacks";
    EXPECT_EQ(platform::appendingPathComponent(QUrl(QStringLiteral("https://example.com/a")), QStringLiteral("é")),
        QUrl(QStringLiteral("https://example.com/a/é")));
}
