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
