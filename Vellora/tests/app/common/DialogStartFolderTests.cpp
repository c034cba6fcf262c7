#include "Vellora/app/common/DialogStartFolder.h"

#include "PicturesFolder.h"

#include "Vellora/model/SettingsKeys.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using vellora::DialogStartFolder;
using vellora::SettingsKeys;

namespace {

TEST(DialogStartFolderTest, TheLastChosenFolderWhileItIsThereElsePicturesElseHome)
{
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

    pictures.reset();
    EXPECT_EQ(DialogStartFolder::startFolder(std::nullopt), QUrl::fromLocalFile(QDir::homePath())) << "no Pictures folder";
    EXPECT_NE(DialogStartFolder::startFolder(std::nullopt), QUrl::fromLocalFile(QDir::currentPath()));
}

TEST(DialogStartFolderTest, ADialogOpensWhereTheUserLastChoseInIt)
{
    const vellora_testing::PicturesFolder pictures;
    const auto chosen = pictures.path() / "trip";
    std::filesystem::create_directories(chosen);
    const auto& key = SettingsKeys::lastImportFolderURL();
    SettingsKeys::standardDefaults().setOpt(key, std::nullopt);
    const auto open = [&](const std::function<void(QFileDialog&)>& use) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::Directory);
        DialogStartFolder::follow(dialog, key);
        const QUrl start = dialog.directoryUrl();
        use(dialog);
        return start;
    };

    EXPECT_EQ(open([&](QFileDialog& dialog) {
        dialog.setDirectoryUrl(platform::fileURL(chosen));
        dialog.reject();
    }), pictures.url());
    EXPECT_EQ(open([&](QFileDialog& dialog) {
        dialog.setDirectoryUrl(platform::fileURL(chosen));
        static_cast<QDialog&>(dialog).accept();
    }), pictures.url()) << "a dismissed dialog keeps nothing";
    EXPECT_EQ(open([](QFileDialog& dialog) { dialog.reject(); }), platform::fileURL(chosen));
    EXPECT_EQ(SettingsKeys::standardDefaults()[SettingsKeys::lastProfileImportFolderURL()], std::nullopt) << "each dialog keeps its own";
    SettingsKeys::standardDefaults().setOpt(key, std::nullopt);
}

} // namespace
