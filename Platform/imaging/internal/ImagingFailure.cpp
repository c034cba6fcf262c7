#include "Platform/imaging/internal/ImagingFailure.h"

#include <vips/vips8>

#include <utility>

namespace platform {

namespace {

thread_local std::string lastReason;

// The library's messages end with a newline and may hold several lines: the
// first line that says something is the one a user needs.
std::string firstLine(std::string_view message)
{
    while (!message.empty()) {
        const std::size_t end = message.find('\n');
        const std::string_view line = message.substr(0, end);
        if (!line.empty())
            return std::string(line);
        if (end == std::string_view::npos)
            break;
        message.remove_prefix(end + 1);
    }
    return "the image library gave no reason";
}

} // namespace

void ImagingFailure::clear()
{
    lastReason.clear();
}

void ImagingFailure::record(std::string reason)
{
    lastReason = std::move(reason);
}

void ImagingFailure::recordLibraryError(const std::exception& error)
{
    lastReason = firstLine(error.what());
    vips_error_clear();
}

void ImagingFailure::recordLibraryError()
{
    lastReason = firstLine(vips_error_buffer());
    vips_error_clear();
}

const std::string& ImagingFailure::reason()
{
    return lastReason;
}

} // namespace platform
