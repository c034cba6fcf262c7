#include "Platform/desktop/FileViewer.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/FileManagerService.h"
#include "testing/PrivateSessionBusTest.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

#include <memory>

using platform::FileViewer;
using vellora_testing::processEventsUntil;

namespace {

class FileViewerTest : public vellora_testing::PrivateSessionBusTest {
protected:
    void SetUp() override
    {
        PrivateSessionBusTest::SetUp();
        viewer = std::make_unique<FileViewer>(QString(), [this](const QUrl& folder) { openedFolders.push_back(folder); });
    }

    std::unique_ptr<FileViewer> viewer;
    std::vector<QUrl> openedFolders;
};

const QList<QUrl> revealed{QUrl::fromLocalFile(QStringLiteral("/photos/day one/IMG_0001.JPG")), QUrl(QStringLiteral("https://example.com/a.jpg")),
    QUrl::fromLocalFile(QStringLiteral("/photos/day one/IMG_0002.JPG")), platform::fileURL("/photos/day one/caf\xe9.jpg")};

} // namespace

TEST_F(FileViewerTest, TheFileManagerReceivesTheLocalFilesAsURIs)
{
    vellora_testing::FileManagerService fileManager(QStringLiteral("file-manager"));
    ASSERT_TRUE(fileManager.isRunning());

    viewer->activateFileViewerSelectingURLs(revealed);

    ASSERT_TRUE(processEventsUntil([&] { return !fileManager.shownItems().empty(); }));
    EXPECT_EQ(fileManager.shownItems().front(),
        (QStringList{QStringLiteral("file:///photos/day%20one/IMG_0001.JPG"), QStringLiteral("file:///photos/day%20one/IMG_0002.JPG"),
            QStringLiteral("file:///photos/day%20one/caf%E9.jpg")}));
    // The answer arrives behind the call; a fallback would follow it.
    viewer->activateFileViewerSelectingURLs({QUrl::fromLocalFile(QStringLiteral("/photos/last.jpg"))});
    ASSERT_TRUE(processEventsUntil([&] { return fileManager.shownItems().size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(openedFolders.empty());
}

TEST_F(FileViewerTest, WithoutAFileManagerTheFolderOfTheFirstFileOpens)
{
    viewer->activateFileViewerSelectingURLs({QUrl(QStringLiteral("https://example.com/a.jpg"))});
    viewer->activateFileViewerSelectingURLs(revealed);

    ASSERT_TRUE(processEventsUntil([&] { return !openedFolders.empty(); }));
    EXPECT_EQ(openedFolders, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/photos/day one"))});
}
