#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vellora_testing {

// The names in `folder`, sorted; none when there is no such folder.
inline std::vector<std::string> folderItems(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder))
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace vellora_testing
