#include "Vellora/output/OutputReservation.h"

#include "Vellora/output/ImageFolderStaging.h"

#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/SmallFileText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

namespace vellora {

namespace fs = std::filesystem;

namespace {

constexpr char markerPrefix[] = "vellora reservation ";
// The marker line at its longest: the prefix, ten digits and a line break.
constexpr std::size_t longestMarker = sizeof markerPrefix - 1 + 10 + 1;

std::string markerOf(long processId)
{
    return markerPrefix + std::to_string(processId) + '\n';
}

bool writeMarker(int descriptor)
{
    const std::string marker = markerOf(static_cast<long>(::getpid()));
    return ::write(descriptor, marker.data(), marker.size()) == static_cast<ssize_t>(marker.size());
}

// The process a reserved file names; none for anything else.
std::optional<long> reservationOwner(const fs::path& path)
{
    const auto read = platform::smallFileText(path, longestMarker);
    if (!read)
        return std::nullopt;
    const std::string& content = *read;
    const std::string prefix = markerPrefix;
    if (content.size() < prefix.size() + 2 || content.compare(0, prefix.size(), prefix) != 0 || content.back() != '\n')
        return std::nullopt;
    const std::string digits = content.substr(prefix.size(), content.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(digits);
}

} // namespace

std::optional<platform::WriterLock> OutputReservation::reserveFile(const fs::path& path)
{
    // Made whole under a partial file's name, then given its own name, never
    // over anything: a kill leaves a partial file or a marked reservation,
    // both removed by the next export, never an empty file. A partial file a
    // sweep took before its lock is replaced by another.
    constexpr int attempts = 8;
    // A name seen taken costs no partial file.
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error))) {
        errno = EEXIST;
        return std::nullopt;
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto partial = platform::PartialFile::pathBeside(path);
        auto lock = platform::WriterLock::create(partial, 0666);
        if (!lock && errno == ENOENT)
            continue;
        if (!lock)
            return std::nullopt;
        const int descriptor = ::open(partial.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        const bool marked = descriptor >= 0 && writeMarker(descriptor);
        int failure = errno;
        if (descriptor >= 0 && ::close(descriptor) != 0 && marked)
            failure = errno;
        const bool named = marked && ::link(partial.c_str(), path.c_str()) == 0;
        if (!named && marked)
            failure = errno;
        lock->removeFile(partial);
        if (named)
            return lock;
        errno = failure;
        return std::nullopt;
    }
    return std::nullopt;
}

bool OutputReservation::isUnused(const fs::path& path)
{
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error)
        return false;
    if (fs::is_directory(status))
        return fs::is_empty(path, error) && !error;
    if (!fs::is_regular_file(status))
        return false;
    return reservationOwner(path) == static_cast<long>(::getpid());
}

void OutputReservation::removeAbandoned(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (reservationOwner(entry.path()))
            platform::WriterLock::removeIfFree(entry.path());
    }
    platform::PartialFile::removeAbandoned(folder);
    ImageFolderStaging::removeAbandoned(folder);
}

} // namespace vellora
