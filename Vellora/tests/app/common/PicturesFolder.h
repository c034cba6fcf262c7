#pragma once

#include "Platform/foundation/URLPath.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>

#include <filesystem>
#include <fstream>

namespace vellora_testing {

// Names a folder of its own as the user's Pictures folder, in the test
// process's configuration folder, while it lives.
class PicturesFolder {
public:
    PicturesFolder()
        : userDirs(std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "user-dirs.dirs")
    {
        std::filesystem::create_directories(userDirs.parent_path());
        std::ofstream(userDirs) << "XDG_PICTURES_DIR=\"" << folder.path().string() << "\"\n";
    }
    ~PicturesFolder() { std::filesystem::remove(userDirs); }
    PicturesFolder(const PicturesFolder&) = delete;
    PicturesFolder& operator=(const PicturesFolder&) = delete;

    const std::filesystem::path& path() const { return folder.path(); }
    QUrl url() const { return platform::fileURL(folder.path()); }

private:
    TemporaryFolder folder;
    std::filesystem::path userDirs;
};

} // namespace vellora_testing
