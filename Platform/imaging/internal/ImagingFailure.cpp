#include "Platform/imaging/internal/ImagingFailure.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <vips/vips8>

#include <utility>
#include <vector>

namespace platform {

namespace {

thread_local std::string lastReason;
// The decodes opened since the calling thread's entry point began.
thread_local std::vector<std::shared_ptr<const ImagingFailure::DecodeNote>> openedDecodes;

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

std::string failedDecodeReason()
{
    for (const auto& note : openedDecodes) {
        if (auto reason = note->reason(); !reason.empty())
            return reason;
    }
    return {};
}

} // namespace

void ImagingFailure::DecodeNote::record(const std::string& why)
{
    const std::lock_guard guard(lock);
    if (text.empty())
        text = why;
}

std::string ImagingFailure::DecodeNote::reason() const
{
    const std::lock_guard guard(lock);
    return text;
}

void ImagingFailure::clear()
{
    // What earlier decodes left in the library's buffer (a repaired JPEG's
    // warning) is no reason for a failure to come. The buffer exists once
    // the library has started.
    ImagingRuntime::ensureStarted();
    vips_error_clear();
    lastReason.clear();
    openedDecodes.clear();
}

void ImagingFailure::record(std::string reason)
{
    lastReason = std::move(reason);
}

std::shared_ptr<ImagingFailure::DecodeNote> ImagingFailure::noteDecode()
{
    auto note = std::make_shared<DecodeNote>();
    openedDecodes.push_back(note);
    return note;
}

void ImagingFailure::recordLibraryError(const std::exception& error)
{
    const std::string decodeReason = failedDecodeReason();
    lastReason = decodeReason.empty() ? firstLine(error.what()) : decodeReason;
    vips_error_clear();
}

void ImagingFailure::recordLibraryError()
{
    const std::string decodeReason = failedDecodeReason();
    lastReason = decodeReason.empty() ? firstLine(vips_error_buffer()) : decodeReason;
    vips_error_clear();
}

const std::string& ImagingFailure::reason()
{
    return lastReason;
}

} // namespace platform
