#pragma once

#include "Platform/foundation/URLPath.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <filesystem>
#include <vector>

// The files a benchmark reads: each given file, and the regular files
// directly inside each given folder, in path order.
inline std::vector<QUrl> benchFiles(const std::vector<std::filesystem::path>& inputs)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& input : inputs) {
        if (std::filesystem::is_directory(input)) {
            for (const auto& entry : std::filesystem::directory_iterator(input)) {
                if (entry.is_regular_file())
                    paths.push_back(entry.path());
            }
        } else {
            paths.push_back(input);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<QUrl> files;
    for (const auto& path : paths)
        files.push_back(platform::fileURL(path));
    return files;
}
