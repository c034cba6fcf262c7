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
    EXPECT_TRUE(platform::filePath(QUrl(QStringLiteral("https://example.com/a.jpg"))).empty());
    EXPECT_TRUE(platform::filePath(QUrl()).empty());
}

TEST(URLPath, NamesThatAreNoUtf8KeepTheirBytesThroughEveryConversion)
{
    const struct {
        const char* path;
        const char* cleaned;
    } cases[] = {
        {"/photos/caf\xe9.jpg", "/photos/caf\xe9.jpg"},
        {"/photos/bad\xff" "dir/./IMG 1.jpg", "/photos/bad\xff" "dir/IMG 1.jpg"},
        {"/photos/bad\xff" "dir/../%41\xe9#?/", "/photos/%41\xe9#?"},
    };
    for (const auto& named : cases) {
        SCOPED_TRACE(named.path);
        const QUrl url = platform::fileURL(named.path);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(platform::filePath(url), named.path);
        EXPECT_EQ(platform::filePath(QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode)), named.path) << "as a saved URL";
        EXPECT_EQ(platform::filePath(platform::cleanedFileURL(url)), named.cleaned);
        EXPECT_EQ(platform::filePath(platform::resolvingSymlinksInPath(url)), named.cleaned) << "nothing there to resolve";
    }
}
