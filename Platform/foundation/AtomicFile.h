#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Replaces a file's contents in one step: the new contents are written and
// flushed to disk beside the file, then renamed over it, so a reader (or the
// next start after a crash or a full disk) finds either the old file or the
// new one, whole. A named temporary is "<file name>.<process id>.XXXXXX"
// (or "<stem>.<process id>.XXXXXX" for a stem its caller gives), locked by
// its writer from its creation on, so that whoever owns the folder can remove
// the ones a killed process left, those whose lock is free; the name in it is
// shortened where needed, so that every name that fits as the file's own
// also fits for its temporary.
class AtomicFile {
public:
    // The points where a test may stop the process, or sweep the folder, to
    // see what a kill or a sweep there does.
    enum class Step { temporaryNamed };
    static void (*stepReached)(Step step);

    // Nothing when `data` is in place; else the system's reason, and the old
    // file is untouched. The new file has `mode` less the process's umask.
    // A `temporaryStem` (one name) names the temporary instead of the file's
    // own name, for a sweep that takes that name for its own.
    static std::optional<std::string> write(
        const std::filesystem::path& path, std::string_view data, mode_t mode = 0600, const std::string& temporaryStem = {});
    // As `write`, with the permission bits `permissions` exactly, whatever
    // the umask (for a file that takes the place of one that had them).
    static std::optional<std::string> writeWithPermissions(
        const std::filesystem::path& path, std::string_view data, mode_t permissions, const std::string& temporaryStem = {});
    // The permission bits of the regular file at `path`, which a file taking
    // its place keeps; none when no regular file is there.
    static std::optional<mode_t> replacedPermissions(const std::filesystem::path& path);

private:
    static std::optional<std::string> writeFile(
        const std::filesystem::path& path, std::string_view data, mode_t mode, bool exactMode, const std::string& temporaryStem);
};

} // namespace platform
