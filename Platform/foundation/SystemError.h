#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Throws what a failed system call on `path` gives as `errno`, in the shape
// of the standard library's own file-system errors.
[[noreturn]] void throwSystemError(const std::string& what, const std::filesystem::path& path, int error);

} // namespace platform
