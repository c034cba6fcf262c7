/*
 * Steers the slow folder through marker files beside it, which also works when the process asking
 * is another one.
 */
#include "testing/SlowFolder.h"

#include <fstream>

namespace vellora_testing {

namespace {

// For /tmp/a/disk-slow and ".held" this gives /tmp/a/disk-slow.held, outside the folder itself.
std::filesystem::path beside(const std::filesystem::path& folder, const char* suffix)
{
    return folder.parent_path() / (folder.filename().string() + suffix);
}

} // namespace

SlowFolder::SlowFolder(const std::filesystem::path& parent, const std::string& name) : folder(parent / (name + "-slow"))
{
    std::filesystem::create_directories(folder);
    std::ofstream(beside(folder, ".held")).flush();
}

void SlowFolder::letGo() const
{
    // Removing a marker that is already gone is no error, so this may be repeated.
    std::filesystem::remove(beside(folder, ".held"));
}

std::vector<std::string> SlowFolder::asked() const
{
    std::vector<std::string> paths;
    // Without the file the stream fails to open and the list is empty.
    std::ifstream file(beside(folder, ".asked"));
    for (std::string line; std::getline(file, line);)
        paths.push_back(line);
    return paths;
}

} // namespace vellora_testing
