/*
 * Frees FFmpeg objects, turns its negative error codes into MediaError and routes its log. Once
 * routeLogging has installed logLine, a completed line goes to the innermost LogCapture of the
 * thread that logged it, or to the diagnostics report if that thread has none.
 */
#include "Platform/media/FFmpegHandles.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstdarg>
#include <mutex>
#include <utility>

namespace platform::ffmpeg {

void CodecContextDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void OutputFormatDeleter::operator()(AVFormatContext* context) const
{
    if (context->pb) {
        // Neither avio_context_free nor avformat_free_context releases the I/O buffer, so it is
        // freed first, while pb still leads to it.
        av_freep(&context->pb->buffer);
        avio_context_free(&context->pb);
    }
    avformat_free_context(context);
}

void InputFormatDeleter::operator()(AVFormatContext* context) const { avformat_close_input(&context); }
void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void ScaleContextDeleter::operator()(SwsContext* context) const { sws_freeContext(context); }

std::string errorText(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, text, sizeof text);
    return text;
}

void throwIfError(int errorCode, std::string_view what)
{
    if (errorCode < 0)
        throw MediaError(std::string(what) + ": " + errorText(errorCode));
}

namespace {

thread_local LogCapture* activeCapture = nullptr;

} // namespace

struct LogRouting {
    // Where the log callback puts each finished line: the calling thread's
    // capture, else the diagnostics report.
    static void keepOrReport(std::string line)
    {
        if (activeCapture)
            activeCapture->lines.push_back(std::move(line));
        else
            reportDiagnostic(DiagnosticStream::standardError, line);
    }
};

namespace {

// A line may come in several calls; it ends with its line break. It starts
// with the name of what wrote it ("mov: ..."), without FFmpeg's addresses.
void logLine(void* context, int level, const char* format, va_list arguments)
{
    // FFmpeg leaves level filtering to a custom callback; without this check, messages of every
    // level would get through.
    if (level > av_log_get_level())
        return;
    // Kept per thread, so fragments logged by different threads at once cannot mix within a line.
    thread_local std::string pending;
    if (pending.empty() && context) {
        // An FFmpeg logging context starts with a pointer to its AVClass, which makes this cast
        // valid.
        const AVClass* writer = *static_cast<const AVClass* const*>(context);
        if (writer && writer->item_name)
            pending = std::string(writer->item_name(context)) + ": ";
    }
    char text[1024];
    // Zero suppresses FFmpeg's own prefix, which would include the address.
    int printPrefix = 0;
    av_log_format_line2(context, level, format, arguments, text, sizeof text, &printPrefix);
    pending += text;
    if (pending.empty() || pending.back() != '\n')
        return;
    pending.pop_back();
    // Emptying pending here lets the next line start with its writer's name again.
    LogRouting::keepOrReport(std::exchange(pending, {}));
}

} // namespace

void routeLogging()
{
    static std::once_flag once;
    // The encoders report every choice they make at the info level.
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&logLine);
    });
}

LogCapture::LogCapture() : outer(activeCapture)
{
    // Captures nest per thread: the newest takes the lines and its destructor reinstates the outer
    // one, so they must end in reverse order on the thread that created them.
    activeCapture = this;
}

LogCapture::~LogCapture()
{
    activeCapture = outer;
}

std::string LogCapture::reasonSuffix() const
{
    std::string suffix;
    // Lines "a" and "b" give " (a; b)"; no lines give an empty string.
    for (const auto& line : lines)
        suffix += (suffix.empty() ? " (" : "; ") + line;
    return suffix.empty() ? suffix : suffix + ')';
}

} // namespace platform::ffmpeg
