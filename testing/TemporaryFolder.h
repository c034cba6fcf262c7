#pragma once

#include <filesystem>
#include <string_view>

namespace vellora_testing {

// A folder that exists for the lifetime of the object and is removed with it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return root; }
    // Writes `contents` to `relativePath`, creating the folders on the way.
    std::filesystem::path write(std::string_view relativePath, std::string_view contents = {}) const;

private:
    std::filesystem::path root;
};

} // namespace vellora_testing
