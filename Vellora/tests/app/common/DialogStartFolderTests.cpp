/*
 * Checks which folder a file dialog starts in and what it remembers from one use to the next. The
 * first test asks for the start folder directly, with usable and unusable remembered values. The
 * second drives real dialogs: each case opens one, acts on it, then opens another with the same
 * settings key to see where that one starts. Both put a temporary folder in place of the user's
 * Pictures folder, so the fallback is known.
 */
#include "Vellora/app/common/DialogStartFolder.h"

#include "PicturesFolder.h"

#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using vellora::DialogStartFolder;
using vellora::SettingsKeys;

namespace {

TEST(DialogStartFolderTest, TheLastChosenFolderWhileItIsThereElsePicturesElseHome)
{
    // Held in an optional so that the Pictures folder can be withdrawn halfway through the test.
    std::optional<vellora_testing::PicturesFolder> pictures(std::in_place);
    const auto chosen = pictures->path() / "chosen";
    std::filesystem::create_directories(chosen);
    const auto file = pictures->path() / "frame.jpg";
    std::ofstream(file) << "jpeg";
    const QUrl picturesURL = pictures->url();
    const struct {
        const char* what;
        std::optional<QUrl> lastChosen;
        QUrl start;
    } cases[] = {
        {"a folder still there", platform::fileURL(chosen), platform::fileURL(chosen)},
        {"nothing chosen yet", std::nullopt, picturesURL},
        {"a folder since removed", platform::fileURL(pictures->path() / "gone"), picturesURL},
        {"a file", platform::fileURL(file), picturesURL},
        {"not a local folder", QUrl(QStringLiteral("https://example.com/photos")), picturesURL},
    };
    for (const auto& [what, lastChosen, start] : cases)
        EXPECT_EQ(DialogStartFolder::startFolder(lastChosen), start) << what;

    // Destroying the object deletes the user-dirs.dirs entry that named the folder, which leaves
    // home as the last resort.
    pictures.reset();
    EXPECT_EQ(DialogStartFolder::startFolder(std::nullopt), QUrl::fromLocalFile(QDir::homePath())) << "no Pictures folder";
    // Tells home apart from the working directory, so the test must not be run with home as its
    // working directory.
    EXPECT_NE(DialogStartFolder::startFolder(std::nullopt), QUrl::fromLocalFile(QDir::currentPath()));
}

TEST(DialogStartFolderTest, ADialogOpensBesideWhatTheUserLastChoseInIt)
{
    const vellora_testing::PicturesFolder pictures;
    const auto trips = pictures.path() / "trips";
    std::filesystem::create_directories(trips / "dunes");
    std::ofstream(trips / "coast.json") << "{}";
    const auto& key = SettingsKeys::lastImportFolderURL();
    // Opens a dialog, shown and active as the user meets it, and gives it to
    // `use`; the folder it started at.
    const auto open = [&](QFileDialog::FileMode mode, const std::function<void(QFileDialog&)>& use) {
        QFileDialog dialog;
        // Qt's own dialog is built from child widgets, which typeAndReturn needs to find the name
        // field; a native one would not offer them.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        DialogStartFolder::follow(dialog, key);
        // Read after follow() has set the folder and before `use` can move the dialog elsewhere.
        const QUrl start = dialog.directoryUrl();
        dialog.show();
        dialog.activateWindow();
        // Keyboard focus goes to a widget in the active window, so the typing has to wait for
        // this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        use(dialog);
        return start;
    };
    const auto typeAndReturn = [](const std::filesystem::path& path) {
        // The path is copied into the closure, which is run long after the parameter has gone.
        return [path](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setFocus();
            QTest::keyClicks(name, QString::fromStdString(path.string()));
            QTest::keyClick(name, Qt::Key_Return);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        };
    };
    const struct {
        const char* what;
        QFileDialog::FileMode mode;
        std::function<void(QFileDialog&)> use;
        QUrl nextStart;
    } cases[] = {
        {"a dismissed dialog keeps nothing", QFileDialog::Directory, [&](QFileDialog& dialog) {
             dialog.setDirectoryUrl(platform::fileURL(trips));
             dialog.reject();
         }, pictures.url()},
        {"a typed folder: beside it", QFileDialog::Directory, typeAndReturn(trips / "dunes"), platform::fileURL(trips)},
        {"a folder gone to and chosen: beside it", QFileDialog::Directory, [&](QFileDialog& dialog) {
             dialog.setDirectoryUrl(platform::fileURL(trips / "dunes"));
             // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
             // the cast only opens access and QFileDialog's own version still runs.
             static_cast<QDialog&>(dialog).accept();
         }, platform::fileURL(trips)},
        {"a typed file: its folder", QFileDialog::ExistingFile, typeAndReturn(trips / "coast.json"), platform::fileURL(trips)},
    };
    // Each case starts with the key cleared, so its first dialog must open in Pictures. The second
    // shows what was kept: after typing trips/dunes it opens in trips, the parent, and after a
    // dismissal in Pictures again.
    for (const auto& [what, mode, use, nextStart] : cases) {
        SettingsKeys::standardDefaults().setOpt(key, std::nullopt);
        EXPECT_EQ(open(mode, use), pictures.url()) << what;
        EXPECT_EQ(open(mode, [](QFileDialog& dialog) { dialog.reject(); }), nextStart) << what;
    }
    EXPECT_EQ(SettingsKeys::standardDefaults()[SettingsKeys::lastProfileImportFolderURL()], std::nullopt) << "each dialog keeps its own";
    // The stored value outlives this test in the process's defaults, and the folder it names is
    // about to be deleted.
    SettingsKeys::standardDefaults().setOpt(key, std::nullopt);
}

} // namespace
