#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A file being written under a hidden name beside its destination,
// ".<name>.<process id>.<16 hex digits>.partial", new each time, that takes
// the destination's place only once it is complete. Its writer holds its
// `WriterLock` while it writes; a process killed while writing leaves it
// there, and the next writer into the folder removes the ones whose lock is
// free, never those of a writer still running.
class PartialFile {
public:
    // The most of the destination's name a partial name keeps; a longer name
    // is cut at a character's start.
    static constexpr std::size_t keptNameBytes = 100;

    static std::filesystem::path pathBeside(const std::filesystem::path& destination);
    // The process a name of `pathBeside` names; none for any other name.
    static std::optional<long> writerOf(const std::string& name);
    // The destination's name a name of `pathBeside` was made from: one plain
    // name of the same folder. None for any other name, none for "." and
    // "..", and none where the destination's name may have been cut.
    static std::optional<std::string> destinationNameOf(const std::string& name);
    // Removes the partial files in `folder` whose lock is free, and the
    // temporaries `AtomicFile` names after them
    // ("<partial name>.<process id>.XXXXXX") whose lock is free.
    static void removeAbandoned(const std::filesystem::path& folder);
};

} // namespace platform
