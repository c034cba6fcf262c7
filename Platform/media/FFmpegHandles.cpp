#include "Platform/media/FFmpegHandles.h"

#include "Platform/media/MediaError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

namespace platform::ffmpeg {

void CodecContextDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void OutputFormatDeleter::operator()(AVFormatContext* context) const
{
    if (context->pb) {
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

void quietLogging()
{
    static std::once_flag once;
    // The encoders report every choice they make at the info level.
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

} // namespace platform::ffmpeg
