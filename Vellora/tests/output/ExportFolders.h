#pragma once

#include "Vellora/model/ContentEncoding.h"
#include "Vellora/model/ProcessState.h"
#include "Vellora/model/ProcessStateData.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/URLPath.h"
#include "testing/FrameFileName.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// What exports leave in their folders and in the trash, for the tests of
// image folders, their kills and their sweeps.
namespace output_test {

inline std::string contents(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Every item of a folder by name: a file's bytes, "<folder>" for a folder.
inline std::map<std::string, std::string> folderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> items;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        items[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : contents(entry.path());
    return items;
}

// Every item under `root` by its relative path: a file's bytes, else the
// kind of item.
inline std::map<std::string, std::string> treeContents(const std::filesystem::path& root)
{
    std::map<std::string, std::string> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto name = entry.path().lexically_relative(root).string();
        const auto status = entry.symlink_status();
        items[name] = std::filesystem::is_regular_file(status) ? contents(entry.path()) : std::filesystem::is_directory(status) ? "<folder>" : "<other>";
    }
    return items;
}

// A process id that no process has any more.
inline pid_t endedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The frames root/in/f0.png, f1.png... of 40 x 30 that `overwritingFolderJob`
// exports, their colour set by `shade`.
inline void writeFrames(const std::filesystem::path& root, int count, int shade)
{
    std::filesystem::create_directories(root / "in");
    for (int i = 0; i < count; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(40 * i, shade, 200));
        image.save(QString::fromStdString((root / "in" / vellora_testing::frameFileName(i)).string()));
    }
}

// An overwriting PNG export of the frames root/in/f0.png, f1.png... into
// root/out, at `width` x `height`.
inline std::shared_ptr<vellora::ProcessState> overwritingFolderJob(const std::filesystem::path& root, int frameCount, int width, int height)
{
    vellora::ProcessStateData data;
    data.status = vellora::ProcessStateData::Status::processing;
    data.timelapseExport.content = vellora::TimelapseExport::Content::images;
    data.timelapseExport.destinationURL = platform::fileURL(root / "out");
    data.timelapseExport.overridesFiles = true;
    data.edition.contentEncoding.imageType = vellora::ContentEncoding::ImageType::png;
    data.edition.contentEncoding.resolution = vellora::ContentEncoding::Resolution::custom(width, height);
    std::vector<vellora::TimelapseFrame> frames;
    for (int i = 0; i < frameCount; ++i)
        frames.emplace_back(platform::fileURL(root / "in" / vellora_testing::frameFileName(i)));
    data.frames = std::move(frames);
    return vellora::ProcessState::make(data);
}

// Every file of a folder by name, as its SHA-256 in hexadecimal.
inline std::map<std::string, std::string> folderChecksums(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> checksums;
    for (const auto& [name, bytes] : folderContents(folder))
        checksums[name] = QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
    return checksums;
}

// The folders a trash holds, by the path its information file gives them,
// after a look that every entry is whole: a folder with something in it and
// its information file, nothing else in `files` or `info`.
inline std::multimap<std::filesystem::path, std::filesystem::path> trashedFolders(const std::filesystem::path& trash)
{
    std::multimap<std::filesystem::path, std::filesystem::path> folders;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(trash / "info", missing)) {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE(name.ends_with(".trashinfo")) << "a temporary is left in the trash: " << name;
        const auto place = trash / "files" / name.substr(0, name.size() - std::string_view(".trashinfo").size());
        const auto information = contents(entry.path());
        const auto start = information.find("\nPath=");
        EXPECT_TRUE(information.starts_with("[Trash Info]\nPath=") && information.find("\nDeletionDate=") != std::string::npos) << place << ": " << information;
        EXPECT_TRUE(std::filesystem::is_directory(place) && !std::filesystem::is_empty(place)) << "an empty or missing trash entry: " << place;
        if (start != std::string::npos) {
            const auto path = information.substr(start + 6, information.find('\n', start + 6) - start - 6);
            folders.emplace(QByteArray::fromPercentEncoding(QByteArray::fromStdString(path)).toStdString(), place);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(trash / "files", missing))
        EXPECT_TRUE(std::filesystem::exists(trash / "info" / (entry.path().filename().string() + ".trashinfo"))) << "no information for " << entry.path();
    return folders;
}

} // namespace output_test
