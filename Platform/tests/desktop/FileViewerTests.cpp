/*
 * Shows files in the desktop's file manager over D-Bus or, if none answers, opens the folder of
 * the first local file. The first fixture gives the viewer a callback in place of opening folders,
 * which records the folder and answers as the test wishes. The second fixture uses the viewer's
 * own way of opening, with a desktop that knows only the applications a test writes. The answers
 * arrive through the event loop, so the tests wait for them with processEventsUntil.
 */
#include "Platform/desktop/FileViewer.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/FileManagerService.h"
#include "testing/PrivateSessionBusTest.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using platform::FileViewer;
using vellora_testing::processEventsUntil;

namespace {

class FileViewerTest : public vellora_testing::PrivateSessionBusTest {
protected:
    void SetUp() override
    {
        PrivateSessionBusTest::SetUp();
        viewer = std::make_unique<FileViewer>(QString(), [this](const QUrl& folder) {
            openedFolders.push_back(folder);
            return folderOpens;
        });
    }

    std::unique_ptr<FileViewer> viewer;
    std::vector<QUrl> openedFolders;
    // Read through `this` when a folder is opened, so a test can change it after the viewer has
    // been made.
    bool folderOpens = true;
};

// The web address among the local files has to be left out. The last name holds the byte E9, which
// is not valid UTF-8 there, so its URL is made from the raw bytes and must reach the file manager
// as %E9.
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
    // Both calls go to the same service, so once the second is there, the first has long been
    // received.
    ASSERT_TRUE(processEventsUntil([&] { return fileManager.shownItems().size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(openedFolders.empty());
}

TEST_F(FileViewerTest, WithoutAFileManagerTheFolderOfTheFirstFileOpens)
{
    std::vector<bool> told;
    // With no local file there is neither anything to select nor a folder to open: the answer is
    // false and openedFolders stays empty.
    viewer->activateFileViewerSelectingURLs({QUrl(QStringLiteral("https://example.com/a.jpg"))}, [&](bool shown) { told.push_back(shown); });
    viewer->activateFileViewerSelectingURLs(revealed, [&](bool shown) { told.push_back(shown); });

    ASSERT_TRUE(processEventsUntil([&] { return !openedFolders.empty(); }));
    EXPECT_EQ(openedFolders, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/photos/day one"))});
    // The wait above ends on the opened folder alone, so the answer has to come along with the
    // opening and not in a later round of events.
    EXPECT_EQ(told, (std::vector<bool>{false, true})) << "no local file is nothing shown";
}

TEST_F(FileViewerTest, TheCallerHearsWhetherAnythingShowedTheFiles)
{
    // In the first case the folder would not open, so a true answer can come only from the file
    // manager.
    const struct {
        const char* name;
        bool fileManager;
        bool folderOpens;
        bool shown;
    } cases[] = {
        {"file manager", true, false, true},
        {"no file manager, the folder opens", false, true, true},
        {"no file manager, nothing opens the folder", false, false, false},
    };
    for (const auto& entry : cases) {
        // Lives for one round of the loop, so the cases after the first find no file manager on
        // the bus.
        std::unique_ptr<vellora_testing::FileManagerService> fileManager;
        if (entry.fileManager) {
            fileManager = std::make_unique<vellora_testing::FileManagerService>(QStringLiteral("file-manager"));
            ASSERT_TRUE(fileManager->isRunning());
        }
        folderOpens = entry.folderOpens;
        // Stays empty until the callback runs, which tells "no answer yet" apart from the answer
        // false.
        std::optional<bool> shown;
        viewer->activateFileViewerSelectingURLs(revealed, [&](bool answer) { shown = answer; });
        ASSERT_TRUE(processEventsUntil([&] { return shown.has_value(); })) << entry.name;
        EXPECT_EQ(*shown, entry.shown) << entry.name;
    }
}

namespace {

// A desktop whose application list holds only what a test writes: GIO reads
// it from these folders, which are set before its first use in the process.
class FolderApplicationOwnProcessTest : public vellora_testing::PrivateSessionBusTest {
protected:
    void SetUp() override
    {
        // The system-wide folders are replaced as well, with empty ones, so that applications
        // installed on the machine cannot open the folder.
        for (const auto& [variable, name] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_DATA_DIRS", "system-data"},
                 std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_CONFIG_DIRS", "system-config"}}) {
            const auto path = desktop.path() / name;
            std::filesystem::create_directories(path);
            qputenv(variable, QByteArray::fromStdString(path.string()));
        }
        // Comes after the variables, so that whatever the base starts inherits them.
        PrivateSessionBusTest::SetUp();
    }

    const vellora_testing::TemporaryFolder desktop;
};

} // namespace

TEST_F(FolderApplicationOwnProcessTest, WithNeitherAFileManagerNorAnApplicationForFoldersNothingShowsTheFiles)
{
    FileViewer viewer;
    std::optional<bool> shown;
    // The file itself is never created; its folder is all that the fallback needs.
    viewer.activateFileViewerSelectingURLs({QUrl::fromLocalFile(QString::fromStdString((desktop.path() / "movie.mp4").string()))},
        [&](bool answer) { shown = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return shown.has_value(); }));
    EXPECT_FALSE(*shown);
}

TEST_F(FolderApplicationOwnProcessTest, WithoutAFileManagerTheApplicationForFoldersOpensTheFolder)
{
    // An application for folders that leaves a mark in the folder it opens.
    desktop.write("data/applications/folder-marker.desktop",
        "[Desktop Entry]\nType=Application\nName=Folder Marker\nExec=mkdir %f/opened\nMimeType=inode/directory;\n");
    // Makes the marker the default application for folders, the type under which GIO looks one up.
    desktop.write("config/mimeapps.list", "[Default Applications]\ninode/directory=folder-marker.desktop\n");
    // The blank in the name checks that the path reaches the application as one argument: mkdir
    // has to create "day one/opened".
    const auto shownFolder = desktop.path() / "day one";
    std::filesystem::create_directories(shownFolder);
    FileViewer viewer;
    std::optional<bool> shown;
    viewer.activateFileViewerSelectingURLs({QUrl::fromLocalFile(QString::fromStdString((shownFolder / "movie.mp4").string()))},
        [&](bool answer) { shown = answer; });
    ASSERT_TRUE(processEventsUntil([&] { return shown.has_value(); }));
    EXPECT_TRUE(*shown);
    // The application runs as a process of its own, so the answer may come before its mark is
    // there, and the test waits for that separately.
    EXPECT_TRUE(processEventsUntil([&] { return std::filesystem::is_directory(shownFolder / "opened"); }));
}
