/*
 * Opens a movie with FFmpeg, moves through its video frames and converts the current one to BGRA.
 * The decoder state holds the current frame and one frame of look-ahead, because a frame is known
 * to be the one shown at a given time only once the next one turns out to start later. Seeking
 * either decodes on from the current frame or jumps back to a keyframe and decodes forward from
 * there. Conversion waits until pixels are asked for, and its result is kept until the current
 * frame changes.
 */
#include "Platform/media/MovieReader.h"

#include "Platform/media/FFmpegHandles.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/PixelBufferPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// Ahead of the current frame by less than this, playing decodes on instead of seeking.
constexpr double decodeOnWithinSeconds = 1.0;

} // namespace

// Holds the demuxer, the decoder and the two frames. FFmpeg's interrupt callback keeps a raw
// pointer to this object, so it must stay at one address while the format is open.
struct MovieReader::Decoder {
    // Declared before `format` and so destroyed after it, since the format's callback reads it.
    std::function<bool()> isInterrupted;
    ffmpeg::InputFormatHandle format;
    // Belongs to `format`; not freed separately.
    AVStream* stream = nullptr;
    ffmpeg::CodecContextHandle codec;
    ffmpeg::PacketHandle packet;
    ffmpeg::FrameHandle current;
    ffmpeg::FrameHandle next;
    // The converter to BGRA and the buffers it fills, kept from frame to frame.
    mutable ffmpeg::ScaleContextHandle scaler;
    // pixels() is const but writes these caches, so even reading the current frame must not happen
    // on two threads at once.
    mutable std::shared_ptr<PixelBufferPool> pool;
    bool hasCurrent = false;
    bool hasNext = false;
    bool endOfFile = false;
    // Empty until the current frame has been converted. Callers share it, so a buffer they hold
    // outlives the reader's move to another frame.
    mutable std::shared_ptr<const PixelBuffer> currentPixels;

    // FFmpeg calls this during blocking I/O; a result other than 0 aborts the operation with an
    // error.
    static int interruptCallback(void* opaque)
    {
        const auto* decoder = static_cast<const Decoder*>(opaque);
        return decoder->isInterrupted && decoder->isInterrupted() ? 1 : 0;
    }

    void throwIfInterrupted() const
    {
        if (isInterrupted && isInterrupted())
            throw MediaError("Decoding was interrupted");
    }

    std::int64_t frameTimestamp(const AVFrame& frame) const
    {
        // FFmpeg's best estimate comes first, as it can fill in for missing or broken timestamps
        // in the file.
        return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    }

    std::int64_t toStreamTimestamp(const MediaTime& time) const
    {
        // Goes through microseconds: 1.5 s becomes 1500000, which is 135000 in a 1/90000 time
        // base. A time that is not a number becomes 0.
        const MediaTime micro = time.convertScale(1'000'000);
        return av_rescale_q(micro.isNumeric() ? micro.value : 0, AVRational{1, 1'000'000}, stream->time_base);
    }

    MediaTime toMediaTime(std::int64_t timestamp) const
    {
        // A time base of 1/n fits a MediaTime exactly. Others go to microseconds: 3 units of
        // 1001/30000 s become 100100/1000000.
        if (stream->time_base.num == 1)
            return MediaTime::make(timestamp, stream->time_base.den);
        return MediaTime::make(av_rescale_q(timestamp, stream->time_base, AVRational{1, 1'000'000}), 1'000'000);
    }

    // Decodes the next frame into `target`; false at the end.
    bool decodeInto(AVFrame* target)
    {
        // Drains the decoder before feeding it: a packet goes in only after the decoder has asked
        // for input with EAGAIN. One packet may give no frame or several, hence the loop.
        for (;;) {
            const int received = avcodec_receive_frame(codec.get(), target);
            if (received >= 0)
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received != AVERROR(EAGAIN))
                ffmpeg::throwIfError(received, "Cannot decode a frame");
            if (endOfFile) {
                // A null packet tells the decoder that the input has ended, so it gives out the
                // frames it still holds back and then reports the end.
                ffmpeg::throwIfError(avcodec_send_packet(codec.get(), nullptr), "Cannot decode a frame");
                continue;
            }
            const int read = av_read_frame(format.get(), packet.get());
            if (read == AVERROR_EOF) {
                endOfFile = true;
                continue;
            }
            ffmpeg::throwIfError(read, "Cannot read the movie");
            // The demuxer also returns packets of other streams, such as audio; they are dropped.
            // Each packet is released before the next read reuses it.
            if (packet->stream_index == stream->index) {
                const int sent = avcodec_send_packet(codec.get(), packet.get());
                av_packet_unref(packet.get());
                if (sent < 0 && sent != AVERROR(EAGAIN))
                    ffmpeg::throwIfError(sent, "Cannot decode a frame");
            } else {
                av_packet_unref(packet.get());
            }
        }
    }

    // Fills the look-ahead frame; false at the end.
    bool peek()
    {
        if (!hasNext)
            hasNext = decodeInto(next.get());
        return hasNext;
    }

    // Call only after peek() has returned true. The swap exchanges the two handles, and the old
    // current frame is released to serve as the next look-ahead.
    void advance()
    {
        std::swap(current, next);
        av_frame_unref(next.get());
        hasCurrent = true;
        hasNext = false;
        currentPixels.reset();
    }

    void seekTo(std::int64_t timestamp)
    {
        // The backward flag asks for a keyframe at or before the timestamp, from which decoding
        // forward can reach the target.
        ffmpeg::throwIfError(av_seek_frame(format.get(), stream->index, timestamp, AVSEEK_FLAG_BACKWARD), "Cannot seek in the movie");
        // Drops frames from the old position and lets a decoder that has already been drained take
        // packets again.
        avcodec_flush_buffers(codec.get());
        endOfFile = false;
        hasCurrent = false;
        hasNext = false;
        av_frame_unref(current.get());
        av_frame_unref(next.get());
        currentPixels.reset();
    }

    // Decodes on until the frame after the current one starts later than `timestamp`.
    void decodeUpTo(std::int64_t timestamp)
    {
        // With frames at 0, 3000 and 6000 and a timestamp of 4000, this stops with 3000 current
        // and 6000 kept as look-ahead. The first frame is accepted whatever its time, and at the
        // end of the movie the last frame stays current.
        while (peek() && (!hasCurrent || frameTimestamp(*next) <= timestamp)) {
            advance();
            // Checked per frame, as decoding from packets already read may not reach the I/O
            // callback.
            throwIfInterrupted();
        }
    }

    bool isJustAhead(std::int64_t timestamp) const
    {
        if (!hasCurrent)
            return false;
        // In a 1/90000 time base a current frame at 45000 covers targets from 45000 to 135000.
        // Earlier targets need a seek, since decoding only goes forward.
        const std::int64_t now = frameTimestamp(*current);
        const std::int64_t limit = now + av_rescale_q(static_cast<std::int64_t>(decodeOnWithinSeconds * 1'000'000),
                                                      AVRational{1, 1'000'000}, stream->time_base);
        return timestamp >= now && timestamp <= limit;
    }

    std::shared_ptr<const PixelBuffer> pixels() const
    {
        if (!hasCurrent)
            return nullptr;
        if (currentPixels)
            return currentPixels;
        const AVFrame& frame = *current;
        // A stream can change its frame size midway, so the pool is compared with each frame.
        if (!pool || pool->attributes().width != frame.width || pool->attributes().height != frame.height)
            pool = PixelBufferPool::make({frame.width, frame.height});
        std::shared_ptr<PixelBuffer> buffer = pool->createPixelBuffer();
        if (!buffer)
            throw MediaError("Cannot allocate a decoded frame");
        const auto format_ = static_cast<AVPixelFormat>(frame.format);
        // Freed and made anew only when the frames change size or format.
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, format_, frame.width, frame.height,
                                          AV_PIX_FMT_BGRA, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
        SwsContext* context = scaler.get();
        if (!context)
            throw MediaError("Cannot convert the decoded frame");
        // The YUVJ formats are full range by definition, even when the frame does not say so.
        const bool fullRange = frame.color_range == AVCOL_RANGE_JPEG || format_ == AV_PIX_FMT_YUVJ420P
            || format_ == AV_PIX_FMT_YUVJ422P || format_ == AV_PIX_FMT_YUVJ444P;
        // Anything not marked as BT.709, unspecified included, is converted as BT.601.
        const int matrix = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_ITU601;
        // The output is full range, with brightness, contrast and saturation left neutral; 1 << 16
        // is 1.0 in fixed point.
        sws_setColorspaceDetails(context, sws_getCoefficients(matrix), fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                 0, 1 << 16, 1 << 16);
        std::uint8_t* target = buffer->baseAddress();
        const int stride = static_cast<int>(buffer->bytesPerRow());
        sws_scale(context, frame.data, frame.linesize, 0, frame.height, &target, &stride);
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format_);
        if (descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA)) {
            for (int y = 0; y < frame.height; ++y) {
                std::uint8_t* pixel = target + static_cast<std::size_t>(y) * buffer->bytesPerRow();
                for (int x = 0; x < frame.width; ++x, pixel += 4) {
                    // Multiplies the colour channels by alpha, rounding to the nearest: 200 at
                    // alpha 128 gives (25600 + 127) / 255 = 100. Alpha itself stays as it is.
                    for (int channel = 0; channel < 3; ++channel)
                        pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * pixel[3] + 127) / 255);
                }
            }
        }
        currentPixels = std::move(buffer);
        return currentPixels;
    }
};

MovieReader::MovieReader(const std::filesystem::path& url, std::function<bool()> isInterrupted)
    : decoder(std::make_unique<Decoder>())
{
    ffmpeg::routeLogging();
    decoder->isInterrupted = std::move(isInterrupted);
    // Allocated by hand so that the interrupt callback is in place before opening starts, which
    // may itself block.
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        throw MediaError("Cannot allocate the demuxer");
    opened->interrupt_callback = AVIOInterruptCB{&Decoder::interruptCallback, decoder.get()};
    // Frees the context when it fails.
    ffmpeg::throwIfError(avformat_open_input(&opened, url.c_str(), nullptr, nullptr), "Cannot open the movie " + url.string());
    // Ownership passes to the handle only after a successful open; before that, the failed open
    // has already freed the context.
    decoder->format.reset(opened);
    ffmpeg::throwIfError(avformat_find_stream_info(opened, nullptr), "Cannot read the movie " + url.string());
    const AVCodec* codec = nullptr;
    // Asking for the decoder as well makes a stream without one fail here, so `codec` is set once
    // the index has been checked.
    const int index = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    ffmpeg::throwIfError(index, "No video in the movie " + url.string());
    decoder->stream = opened->streams[index];
    decoder->codec.reset(avcodec_alloc_context3(codec));
    if (!decoder->codec)
        throw MediaError("Cannot allocate the decoder");
    ffmpeg::throwIfError(avcodec_parameters_to_context(decoder->codec.get(), decoder->stream->codecpar), "Cannot set up the decoder");
    // 0 lets FFmpeg choose the number of threads; it has to be set before the codec is opened.
    decoder->codec->thread_count = 0;
    ffmpeg::throwIfError(avcodec_open2(decoder->codec.get(), codec, nullptr), "Cannot open the decoder");
    decoder->packet.reset(av_packet_alloc());
    decoder->current.reset(av_frame_alloc());
    decoder->next.reset(av_frame_alloc());
    if (!decoder->packet || !decoder->current || !decoder->next)
        throw MediaError("Cannot allocate frames");
}

MovieReader::~MovieReader() = default;

MediaTime MovieReader::duration() const
{
    const AVStream& stream = *decoder->stream;
    // The video stream's own duration is preferred; the container's, in AV_TIME_BASE units, stands
    // in for it.
    if (stream.duration != AV_NOPTS_VALUE)
        return decoder->toMediaTime(stream.duration);
    if (decoder->format->duration != AV_NOPTS_VALUE)
        return MediaTime::make(decoder->format->duration, AV_TIME_BASE);
    return MediaTime::indefinite();
}

Size MovieReader::naturalSize() const
{
    return {static_cast<double>(decoder->stream->codecpar->width), static_cast<double>(decoder->stream->codecpar->height)};
}

double MovieReader::nominalFrameRate() const
{
    const AVRational rate = decoder->stream->avg_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
}

MediaTime MovieReader::frameDuration() const
{
    const double rate = nominalFrameRate();
    // Falls back to 30 frames per second when the rate is unknown, giving 33333/1000000 s; 25
    // gives 40000/1000000 s.
    return MediaTime::makeWithSeconds(1.0 / (rate > 0 ? rate : 30.0), 1'000'000);
}

void MovieReader::seekAccurately(const MediaTime& time)
{
    seek(time, MediaTime::zero(), MediaTime::zero());
}

void MovieReader::seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter)
{
    Decoder& state = *decoder;
    const std::int64_t target = state.toStreamTimestamp(time);
    const bool exact = toleranceBefore == MediaTime::zero() && toleranceAfter == MediaTime::zero();
    // Decoding on over a short distance avoids going back to a keyframe and decoding the same
    // frames again.
    if (exact && state.isJustAhead(target)) {
        state.decodeUpTo(target);
        return;
    }
    state.seekTo(target);
    // With tolerances of 1 s around 5 s, a keyframe at 4.2 s is shown at once, while one at 2 s is
    // not. Peeking leaves it as look-ahead, so decodeUpTo() below carries on from it.
    if (!exact && state.peek()) {
        const MediaTime keyframeTime = state.toMediaTime(state.frameTimestamp(*state.next));
        if (keyframeTime >= time - toleranceBefore && keyframeTime <= time + toleranceAfter) {
            state.advance();
            return;
        }
    }
    // A time before the first frame shows the first frame.
    state.decodeUpTo(target);
}

bool MovieReader::readNextFrame()
{
    // At the end the current frame stays in place, so it can still be read.
    if (!decoder->peek())
        return false;
    decoder->advance();
    return true;
}

MediaTime MovieReader::currentFrameTime() const
{
    return decoder->hasCurrent ? decoder->toMediaTime(decoder->frameTimestamp(*decoder->current)) : MediaTime::invalid();
}

std::shared_ptr<const PixelBuffer> MovieReader::currentFrame() const
{
    return decoder->pixels();
}

} // namespace platform
