#pragma once

#include <filesystem>

namespace platform {

// Folders only their user may enter: temporary files and application support
// data live in them.
class PrivateFolder {
public:
    // Creates `path` (missing parents included) or accepts it when it is
    // already a folder of this user and itself no symbolic link; leaves it 0700.
    // False when neither holds.
    static bool make(const std::filesystem::path& path);
};

} // namespace platform
