#pragma once

#include <filesystem>

namespace platform {

// A file being written under a hidden name beside its destination,
// ".<name>.<process id>.<16 hex digits>.partial", new each time, that takes
// the destination's place only once it is complete. A process killed while
// writing leaves it there; the next writer into the folder removes the ones
// whose process has ended, never those of a process still running.
class PartialFile {
public:
    static std::filesystem::path pathBeside(const std::filesystem::path& destination);
    // Removes the partial files in `folder` whose process has ended.
    static void removeAbandoned(const std::filesystem::path& folder);
};

} // namespace platform
