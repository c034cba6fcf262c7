#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// One entry of the system's mount table: a file system (or a part of one,
// for a bind mount) seen at `point`. Renaming works only within one mount,
// even between two mounts of the same file system.
struct Mount {
    std::uint64_t id = 0;
    std::filesystem::path point;

    // The mount the item at `path` lies on, links followed; for a mount
    // point itself, the mount seen there. None, with `errno` set, when the
    // system cannot tell.
    static std::optional<Mount> of(const std::filesystem::path& path);
};

} // namespace platform
