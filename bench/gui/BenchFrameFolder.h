#pragma once

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <optional>
#include <system_error>
#include <vector>

// Makes `count` hard links to `jpeg` in `folder`, frame_0000001.jpg upwards,
// to a new copy of it every `linksPerCopy` links (a file system holds only so
// many links to one file). The copies are dated a second apart in the order
// made, so that frames of later copies are also modified later.
inline bool makeBenchFrameFolder(const std::filesystem::path& jpeg, const std::filesystem::path& folder, int count,
                                 int linksPerCopy = 50000)
{
    std::error_code error;
    std::filesystem::path original;
    const auto firstDate = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (int index = 0; index < count && !error; ++index) {
        if (index % linksPerCopy == 0) {
            original = folder / ("original-" + std::to_string(index / linksPerCopy) + ".jpg.source");
            std::filesystem::copy_file(jpeg, original, error);
            if (!error)
                std::filesystem::last_write_time(original, firstDate + std::chrono::seconds(index / linksPerCopy), error);
        }
        char name[32];
        std::snprintf(name, sizeof name, "frame_%07d.jpg", index + 1);
        if (!error)
            std::filesystem::create_hard_link(original, folder / name, error);
    }
    if (error)
        std::fprintf(stderr, "gui_bench: %s\n", error.message().c_str());
    return !error;
}

// The counts of frames after the JPEG that `arguments` name first (`defaults`
// when none are given); none, with the mode's usage printed, when the JPEG is
// no file or a count no positive number.
inline std::optional<std::vector<int>> benchFrameCounts(const QStringList& arguments, const char* mode, std::vector<int> defaults)
{
    std::vector<int> counts;
    bool readable = !arguments.isEmpty() && QFileInfo(arguments.first()).isFile();
    for (qsizetype index = 1; index < arguments.size() && readable; ++index) {
        counts.push_back(arguments[index].toInt(&readable));
        readable = readable && counts.back() > 0;
    }
    if (!readable) {
        std::fprintf(stderr, "usage: gui_bench %s JPEG [FRAMES...]\n", mode);
        return std::nullopt;
    }
    return counts.empty() ? defaults : counts;
}
