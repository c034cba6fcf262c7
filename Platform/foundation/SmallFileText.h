#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The whole of the file at `path` when it is a regular file of this user's of
// at most `maximumSize` bytes; none for anything else. The file is opened
// without following a link and without waiting (a named pipe or a device
// there is left alone) and checked once open, so nothing put at the path
// meanwhile is read or waited on. For what a folder that others can write
// into holds.
std::optional<std::string> smallFileText(const std::filesystem::path& path, std::size_t maximumSize);

} // namespace platform
