#include "Platform/foundation/PartialFile.h"

#include "Platform/foundation/ProcessLiveness.h"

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

// The id of the process that wrote a partial file of that name; none for
// any other name.
std::optional<long> partialFileOwner(const std::string& name)
{
    static const std::regex pattern(R"(^\..+\.([0-9]{1,10})\.[0-9a-f]{16}\.partial$)");
    std::smatch match;
    if (!std::regex_match(name, match, pattern))
        return std::nullopt;
    return std::stol(match[1].str());
}

} // namespace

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
    constexpr std::size_t keptNameBytes = 100;
    return destination.parent_path() / ("." + destination.filename().string().substr(0, keptNameBytes) + suffix);
}

void PartialFile::removeAbandoned(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto owner = partialFileOwner(entry.path().filename().string());
        if (owner && entry.is_regular_file(error) && processHasEnded(*owner))
            std::filesystem::remove(entry.path(), error);
    }
}

} // namespace platform
