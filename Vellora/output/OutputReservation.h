#pragma once

#include "Platform/foundation/WriterLock.h"

#include <filesystem>
#include <optional>

namespace vellora {

// The names an export claims before it writes them. A reserved file holds one
// line naming the claiming process ("vellora reservation <process id>") and
// its `platform::WriterLock`, held for as long as the export runs, so that
// the next export into the folder can remove what a killed export left:
// reservations and partial movies whose lock is free. A reserved folder is
// created empty.
class OutputReservation {
public:
    // Creates a reserved file at `path`, its marker in it from the first
    // instant, unless anything (a dangling link included) is there; gives its
    // lock when this call created it, else none with errno set (EEXIST when
    // the name is taken).
    static std::optional<platform::WriterLock> reserveFile(const std::filesystem::path& path);
    // Whether `path` is still a reservation of this process, or an empty
    // folder: nothing has been written there.
    static bool isUnused(const std::filesystem::path& path);
    // Removes the reserved files, partial files (movies, frames) and image
    // folders being staged in `folder` whose lock is free, and the
    // locks ended exports left in its folders (with a folder that held
    // nothing else); nothing else is touched.
    static void removeAbandoned(const std::filesystem::path& folder);
};

} // namespace vellora
