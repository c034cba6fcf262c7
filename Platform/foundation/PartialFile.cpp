#include "Platform/foundation/PartialFile.h"

#include "Platform/foundation/FileNamePrefix.h"
#include "Platform/foundation/PlainFileName.h"
#include "Platform/foundation/WriterLock.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <system_error>

namespace platform {

namespace {

// What a name of a partial file says: the destination's name (or its start),
// the process writing it, and, for the temporary `AtomicFile` names after it
// (left by a process killed between naming it and renaming it over the
// partial file), that temporary's writer.
struct PartialName {
    std::string destinationName;
    long writer;
    std::optional<long> temporaryWriter;
};

std::optional<PartialName> partialName(const std::string& name)
{
    static const std::regex pattern(R"(^\.(.+)\.([0-9]{1,10})\.[0-9a-f]{16}\.partial(\.([0-9]{1,10})\.[A-Za-z0-9]{6})?$)");
    std::smatch match;
    if (!std::regex_match(name, match, pattern))
        return std::nullopt;
    return PartialName{match[1].str(), std::stol(match[2].str()),
        match[4].matched ? std::optional<long>(std::stol(match[4].str())) : std::nullopt};
}

} // namespace

std::optional<long> PartialFile::writerOf(const std::string& name)
{
    const auto parsed = partialName(name);
    if (!parsed || parsed->temporaryWriter)
        return std::nullopt;
    return parsed->writer;
}

std::optional<std::string> PartialFile::destinationNameOf(const std::string& name)
{
    const auto parsed = partialName(name);
    // A cut name ends at most three bytes short of the limit, at a
    // character's start; a shorter one is whole. Only a plain name stands
    // for a destination beside the partial file.
    if (!parsed || parsed->temporaryWriter || parsed->destinationName.size() + 3 >= keptNameBytes || !isPlainFileName(parsed->destinationName))
        return std::nullopt;
    return parsed->destinationName;
}

std::filesystem::path PartialFile::pathBeside(const std::filesystem::path& destination)
{
    static std::mutex generatorMutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t random = 0;
    {
        const std::lock_guard guard(generatorMutex);
        random = generator();
    }
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".%ld.%016" PRIx64 ".partial", static_cast<long>(::getpid()), random);
    // Short enough for any file system, whatever the destination's own name.
    std::string name = ".";
    name += fileNamePrefix(destination.filename().string(), keptNameBytes);
    name += suffix;
    return destination.parent_path() / name;
}

void PartialFile::removeAbandoned(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error))
            continue;
        // Its writer holds the lock of a partial file, or of a temporary
        // named after one, for as long as it writes it.
        if (partialName(entry.path().filename().string()))
            WriterLock::removeIfFree(entry.path());
    }
}

} // namespace platform
