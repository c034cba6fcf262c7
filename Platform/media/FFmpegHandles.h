#pragma once

// Owning handles for the FFmpeg objects of the media layer. Only the names are
// declared here, so headers stay free of FFmpeg; the .cpp files that use the
// handles include the FFmpeg headers themselves.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform::ffmpeg {

struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
// A muxer writing through an I/O context of its own: frees both.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const;
};
struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct ScaleContextDeleter {
    void operator()(SwsContext* context) const;
};

using CodecContextHandle = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using OutputFormatHandle = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
// A demuxer opened with avformat_open_input.
using InputFormatHandle = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, PacketDeleter>;
using ScaleContextHandle = std::unique_ptr<SwsContext, ScaleContextDeleter>;

// FFmpeg's text for an error code.
std::string errorText(int errorCode);
// Throws MediaError("<what>: <FFmpeg's text>") when `errorCode` is negative.
void throwIfError(int errorCode, std::string_view what);
// Sends the libraries' log lines, errors only, to the diagnostics report
// (or to the calling thread's `LogCapture`); call before using them.
void routeLogging();

// Keeps the log lines the libraries write on the creating thread while it
// lives, for a failure's reason, instead of reporting them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // " (line; line)" after a reason, or nothing when no line was written.
    std::string reasonSuffix() const;

private:
    // The log callback's side, defined where the callback is: it fills the
    // calling thread's capture.
    friend struct LogRouting;

    LogCapture* outer;
    std::vector<std::string> lines;
};

} // namespace platform::ffmpeg
