#pragma once

#include <filesystem>

namespace platform {

// Flushes the folder itself to disk: a name made, renamed or removed in it
// survives a crash only once its folder is flushed. Best effort: a folder
// that cannot be opened is left as it is.
void syncFolder(const std::filesystem::path& folder);

} // namespace platform
