/*
 * Finds the mount a path lies on by asking statx for the mount's id, then scanning the process's
 * mount table for the line with that id. The mount point read there is unescaped before it is
 * returned.
 */
#include "Platform/foundation/Mount.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {

namespace {

// The mount table writes blanks, tabs, line ends and backslashes in a path as
// octal escapes ("\040").
std::string unescaped(const std::string& field)
{
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        const auto octal = [&](std::size_t digit, char highest) { return field[digit] >= '0' && field[digit] <= highest; };
        if (field[at] == '\\' && at + 3 < field.size() && octal(at + 1, '3') && octal(at + 2, '7') && octal(at + 3, '7')) {
            // For "\040" this is 0 * 64 + 4 * 8 + 0 = 32, a blank. A first digit of at most 3
            // keeps the result within one byte ("\377" is 255).
            text += static_cast<char>((field[at + 1] - '0') * 64 + (field[at + 2] - '0') * 8 + (field[at + 3] - '0'));
            at += 3;
        } else {
            text += field[at];
        }
    }
    return text;
}

} // namespace

std::optional<Mount> Mount::of(const std::filesystem::path& path)
{
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    // statx can succeed without filling in the id, so errno has to be set by hand here.
    if ((status.stx_mask & STATX_MNT_ID) == 0) {
        errno = ENOSYS;
        return std::nullopt;
    }
    // "<id> <parent id> <major:minor> <root> <mount point> ..."
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::uint64_t id = 0;
        std::string parent, device, root, point;
        if (fields >> id >> parent >> device >> root >> point && id == status.stx_mnt_id)
            return Mount{id, unescaped(point)};
    }
    errno = ENOENT;
    return std::nullopt;
}

} // namespace platform
