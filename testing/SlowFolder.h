#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vellora_testing {

// A folder that, in a process with the slow-folder library preloaded, answers
// as a disk slow to answer does: its name ends in "-slow", and asking about a
// file directly in it waits while the folder is held.
class SlowFolder {
public:
    // `name` under `parent`, held from the start.
    SlowFolder(const std::filesystem::path& parent, const std::string& name);

    const std::filesystem::path& path() const { return folder; }
    // From now on, its files are answered.
    void letGo() const;
    // The files asked about so far, in order.
    std::vector<std::string> asked() const;

private:
    std::filesystem::path folder;
};

} // namespace vellora_testing
