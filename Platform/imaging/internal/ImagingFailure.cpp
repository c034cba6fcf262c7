#include "Platform/imaging/internal/ImagingFailure.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <vips/vips8>

#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

thread_local std::string lastReason;
// How much of the image library's error buffer was written when the calling
// thread's entry point began: what comes after is what its reading added,
// besides what other threads add meanwhile.
thread_local std::size_t bufferStart = 0;
// Past this much text the buffer is emptied when an entry point begins: once
// full, the library drops what it is told. That rare emptying may take a
// message another thread was about to read; JPEG files, the frames nearly
// every time lapse is made of, give their decoder's own reason instead.
constexpr std::size_t bufferDrainLength = 4096;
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

// What of a copy of the library's buffer was added since the calling
// thread's entry point began; all of it when the buffer was emptied meanwhile
// or the text is none of the buffer's.
std::string_view sinceStart(std::string_view message)
{
    const std::string_view buffer = vips_error_buffer();
    const bool startsAsBuffer = message.size() >= bufferStart && buffer.size() >= bufferStart
        && message.substr(0, bufferStart) == buffer.substr(0, bufferStart);
    return startsAsBuffer ? message.substr(bufferStart) : message;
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

void ImagingFailure::DecodeNote::setRestReader(std::function<std::string()> read)
{
    const std::lock_guard guard(lock);
    restReader = std::move(read);
}

std::string ImagingFailure::DecodeNote::readRest() const
{
    std::function<std::string()> read;
    {
        const std::lock_guard guard(lock);
        read = restReader;
    }
    return read ? read() : std::string();
}

void ImagingFailure::clear()
{
    // What earlier decodes left in the library's buffer (a repaired JPEG's
    // warning) is no reason for a failure to come, and other threads'
    // reasons may be waiting there to be read: the buffer is only marked.
    // It exists once the library has started.
    ImagingRuntime::ensureStarted();
    if (std::strlen(vips_error_buffer()) > bufferDrainLength)
        vips_error_clear();
    bufferStart = std::strlen(vips_error_buffer());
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

bool ImagingFailure::restOfOpenedDecodesReads()
{
    for (const auto& note : openedDecodes) {
        if (std::string reason = note->readRest(); !reason.empty()) {
            lastReason = std::move(reason);
            return false;
        }
    }
    return true;
}

void ImagingFailure::recordLibraryError(const std::exception& error)
{
    const std::string decodeReason = failedDecodeReason();
    lastReason = decodeReason.empty() ? firstLine(sinceStart(error.what())) : decodeReason;
}

void ImagingFailure::recordLibraryError()
{
    const std::string decodeReason = failedDecodeReason();
    lastReason = decodeReason.empty() ? firstLine(sinceStart(vips_error_buffer())) : decodeReason;
}

const std::string& ImagingFailure::reason()
{
    return lastReason;
}

} // namespace platform
