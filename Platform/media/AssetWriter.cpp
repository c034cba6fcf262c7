#include "Platform/media/AssetWriter.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/ConcurrentPerform.h"
#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/ValueLimits.h"
#include "Platform/foundation/WriterLock.h"
#include "Platform/media/FFmpegHandles.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/PixelBufferPool.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/buffer.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtCore/QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Frames queued in front of the encoder; the caller renders ahead by this much.
constexpr std::size_t queueCapacity = 3;
constexpr double defaultFrameRate = 30;

struct CodecChoice {
    // How a reason names the codec.
    const char* title;
    const char* encoderName;
    AVPixelFormat pixelFormat;
    // The ProRes profile; -1 for the other codecs.
    int proResProfile = -1;
    bool evenWidth = false;
    bool evenHeight = false;
    bool fullRange = false;
    // The smallest side the encoder opens with, once made even.
    int smallestSide = 1;

    int encodedWidth(int width) const { return evenWidth ? width & ~1 : width; }
    int encodedHeight(int height) const { return evenHeight ? height & ~1 : height; }
};

// Whether the encoder opens at this size: its smallest side, and the rule
// every FFmpeg picture obeys, which the encoders check when they open (a row
// of 8 bytes a pixel plus 1024, times the rows plus 128, below 2^31 bytes:
// 16384 x 16000 passes, 16384 x 16384 does not).
bool encoderTakesSize(const CodecChoice& choice, int width, int height)
{
    const std::int64_t encodedWidth = choice.encodedWidth(width);
    const std::int64_t encodedHeight = choice.encodedHeight(height);
    if (encodedWidth < choice.smallestSide || encodedHeight < choice.smallestSide)
        return false;
    return (8 * encodedWidth + 1024) * (encodedHeight + 128) < std::numeric_limits<int>::max();
}

std::optional<CodecChoice> codecChoice(const VideoCodecType& codec)
{
    if (codec == VideoCodecType::h264)
        return CodecChoice{"H264", "libx264", AV_PIX_FMT_YUV420P, -1, true, true};
    if (codec == VideoCodecType::hevc || codec == VideoCodecType::hevcWithAlpha)
        return CodecChoice{"HEVC", "libx265", AV_PIX_FMT_YUV420P, -1, true, true, false, 16};
    // JPEG decoders read JFIF: full range and the BT.601 matrix, whatever the container says.
    if (codec == VideoCodecType::jpeg)
        return CodecChoice{"JPEG", "mjpeg", AV_PIX_FMT_YUVJ420P, -1, false, false, true};
    if (codec == VideoCodecType::proRes422Proxy)
        return CodecChoice{"ProRes 422 Proxy", "prores_ks", AV_PIX_FMT_YUV422P10, 0, true};
    if (codec == VideoCodecType::proRes422LT)
        return CodecChoice{"ProRes 422 LT", "prores_ks", AV_PIX_FMT_YUV422P10, 1, true};
    if (codec == VideoCodecType::proRes422)
        return CodecChoice{"ProRes 422", "prores_ks", AV_PIX_FMT_YUV422P10, 2, true};
    if (codec == VideoCodecType::proRes422HQ)
        return CodecChoice{"ProRes 422 HQ", "prores_ks", AV_PIX_FMT_YUV422P10, 3, true};
    if (codec == VideoCodecType::proRes4444)
        return CodecChoice{"ProRes 4444", "prores_ks", AV_PIX_FMT_YUVA444P10, 4};
    return std::nullopt;
}

const char* muxerName(const FileType& fileType)
{
    // M4V is MPEG-4 with its own brand.
    return fileType == FileType::quickTimeMovie ? "mov" : "mp4";
}

// The encoder set up for `settings` at the encoded size, not yet opened.
ffmpeg::CodecContextHandle configuredEncoder(const CodecChoice& choice, const VideoSettings& settings, const FileType& fileType)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name(choice.encoderName);
    if (!encoder)
        throw MediaError(std::string("No encoder ") + choice.encoderName);
    ffmpeg::CodecContextHandle codec(avcodec_alloc_context3(encoder));
    if (!codec)
        throw MediaError("Cannot allocate the encoder");
    const double frameRate = settings.expectedSourceFrameRate.value_or(defaultFrameRate);
    codec->width = choice.encodedWidth(settings.width);
    codec->height = choice.encodedHeight(settings.height);
    codec->pix_fmt = choice.pixelFormat;
    // The frame rate's own time base: every frame time is a whole number of
    // its units at any rate (240 fps stays 240, a frame every 100 s starts at
    // 0), where microseconds would round them.
    const MediaTime frameDuration = MediaTime::frameDuration(frameRate);
    if (!frameDuration.isNumeric())
        throw MediaError("Invalid video settings");
    codec->time_base = AVRational{static_cast<int>(frameDuration.value), frameDuration.timescale};
    codec->framerate = av_inv_q(codec->time_base);
    codec->sample_aspect_ratio = AVRational{1, 1};
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = choice.fullRange ? AVCOL_SPC_BT470BG : AVCOL_SPC_BT709;
    codec->color_range = choice.fullRange ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    codec->thread_count = 0;
    if (settings.codec == VideoCodecType::hevc || settings.codec == VideoCodecType::hevcWithAlpha) {
        codec->codec_tag = MKTAG('h', 'v', 'c', '1');
        av_opt_set(codec->priv_data, "x265-params", "log-level=none", 0);
    }
    if (settings.codec == VideoCodecType::jpeg) {
        codec->flags |= AV_CODEC_FLAG_QSCALE;
        codec->global_quality = FF_QP2LAMBDA * 3;
    }
    if (choice.proResProfile >= 0)
        av_opt_set_int(codec->priv_data, "profile", choice.proResProfile, 0);
    // One frame thread per core unless told otherwise, and a 10-frame
    // lookahead: the encoder's own choice (1.5 threads per core, 40 frames)
    // holds some 60 frames of the movie in memory, about 600 MB at 1080p, for
    // little gain, and only has all of it in use some 50 frames into the
    // movie. With few frame threads, the encoder's lookahead would run on one
    // thread and hold the others back; a third of them share it instead.
    if (std::string_view(choice.encoderName) == "libx264") {
        const int threads = settings.encoderThreads > 0 ? settings.encoderThreads : std::max(1, QThread::idealThreadCount());
        codec->thread_count = threads;
        av_opt_set_int(codec->priv_data, "rc-lookahead", 10, 0);
        const std::string lookaheadThreads = "lookahead-threads=" + std::to_string((threads + 2) / 3);
        av_opt_set(codec->priv_data, "x264-params", lookaheadThreads.c_str(), 0);
    }
    const AVOutputFormat* muxer = av_guess_format(muxerName(fileType), nullptr, nullptr);
    if (muxer && (muxer->flags & AVFMT_GLOBALHEADER))
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return codec;
}

// The track's ticks a second for frames of `frameDuration`: the muxer's own
// choice, the rate's time base doubled up to 10000 at least, unless a frame
// would then span more than 2^14 ticks. At a frame an hour that choice gives
// a frame 59 million ticks: readers drop the frames whose reordering offsets
// pass 2^28 ticks, and a QuickTime track of a few hundred frames outgrows
// its 32-bit duration.
std::int64_t trackTimescale(AVRational frameDuration)
{
    constexpr std::int64_t largestFrameTicks = 1 << 14;
    std::int64_t timescale = frameDuration.den;
    std::int64_t frameTicks = frameDuration.num;
    while (timescale < 10000 && frameTicks * 2 <= largestFrameTicks) {
        timescale *= 2;
        frameTicks *= 2;
    }
    return timescale;
}

std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Why the writer cannot take `settings` before its encoder is asked; none
// when nothing is known against them.
std::optional<std::string> knownRefusal(const VideoSettings& settings, const FileType& fileType)
{
    const auto choice = codecChoice(settings.codec);
    if (!choice || avcodec_find_encoder_by_name(choice->encoderName) == nullptr)
        return "this system has no encoder for the codec " + std::string(settings.codec.rawText());
    if (settings.codec == VideoCodecType::hevcWithAlpha && !settings.framesAreOpaque)
        return std::string("HEVC (alpha) cannot keep a transparent background; choose ProRes 4444 for transparency, "
                           "or a black or white background");
    if (choice->proResProfile >= 0 && fileType != FileType::quickTimeMovie)
        return std::string("ProRes is written in QuickTime movies only");
    if (!ValueLimits::encodedSide.contains(settings.width) || !ValueLimits::encodedSide.contains(settings.height))
        return "a movie's frames are " + std::to_string(ValueLimits::encodedSide.lower) + " to "
            + std::to_string(ValueLimits::encodedSide.upper) + " pixels a side, not " + sizeText(settings.width, settings.height);
    if (!encoderTakesSize(*choice, settings.width, settings.height))
        return "the " + std::string(choice->title) + " encoder takes no frames of " + sizeText(settings.width, settings.height) + " pixels";
    const double frameRate = settings.expectedSourceFrameRate.value_or(defaultFrameRate);
    if (!ValueLimits::framesPerSecond.contains(frameRate) || !MediaTime::frameDuration(frameRate).isNumeric())
        return std::string("the frame rate must be from one frame an hour (1/3600) to 240 frames per second");
    return std::nullopt;
}

// A file descriptor the muxer writes through; mov and mp4 seek back to patch sizes.
struct FileOutput {
    int descriptor = -1;

    static int writePacket(void* opaque, std::uint8_t* bytes, int size)
    {
        auto* output = static_cast<FileOutput*>(opaque);
        int written = 0;
        while (written < size) {
            const ssize_t result = ::write(output->descriptor, bytes + written, static_cast<std::size_t>(size - written));
            if (result < 0) {
                if (errno == EINTR)
                    continue;
                return AVERROR(errno);
            }
            written += static_cast<int>(result);
        }
        return written;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* output = static_cast<FileOutput*>(opaque);
        if (whence == AVSEEK_SIZE) {
            struct stat status {};
            return ::fstat(output->descriptor, &status) == 0 ? status.st_size : AVERROR(errno);
        }
        const off_t position = ::lseek(output->descriptor, offset, whence & ~AVSEEK_FORCE);
        return position < 0 ? AVERROR(errno) : position;
    }
};

std::string systemError(const std::string& what, const std::filesystem::path& path, int error)
{
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Rows of premultiplied pixels made straight by one worker at a time.
constexpr std::size_t rowsPerBand = 64;

// The pixels belong to a pixel buffer; the converter only borrows them.
void borrowedPixels(void*, std::uint8_t*) {}

// [alpha][value]: a premultiplied channel value divided by its alpha.
const std::array<std::array<std::uint8_t, 256>, 256>& straightValues()
{
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 256>, 256> values{};
        for (unsigned alpha = 1; alpha < 256; ++alpha) {
            for (unsigned value = 0; value < 256; ++value)
                values[alpha][value] = static_cast<std::uint8_t>(std::min(255u, (value * 255u + alpha / 2) / alpha));
        }
        return values;
    }();
    return table;
}

void premultipliedToStraight(const std::uint8_t* source, std::uint8_t* target, int width)
{
    const auto& straight = straightValues();
    for (int x = 0; x < width; ++x, source += 4, target += 4) {
        const auto& divided = straight[source[3]];
        target[0] = divided[source[0]];
        target[1] = divided[source[1]];
        target[2] = divided[source[2]];
        target[3] = source[3];
    }
}

} // namespace

// The encoder and muxer of one movie, and the thread that runs them.
class AssetWriter::Session final : public VideoTrackSink {
public:
    Session(const std::filesystem::path& path, const FileType& fileType, const std::vector<MetadataItem>& metadata,
            const VideoSettings& settings, const PixelBufferAttributes& attributes);
    ~Session() override;

    void start(std::function<void()> onFailure);
    void setSessionStart(const MediaTime& time);
    void finish(std::function<void()> completion, Publication publication);
    bool publish();
    void cancel();
    Status status() const;
    std::optional<std::string> error() const;

    bool isReadyForMoreMediaData() const override;
    bool waitUntilReadyForMoreMediaData() const override;
    bool append(std::shared_ptr<PixelBuffer> buffer, const MediaTime& presentationTime) override;
    void markAsFinished() override;
    std::shared_ptr<PixelBufferPool> pixelBufferPool() const override { return pool; }

private:
    struct Frame {
        std::shared_ptr<PixelBuffer> buffer;
        // In the encoder's time base.
        std::int64_t pts;
    };

    void openFile(const FileType& fileType);
    void openEncoder(const CodecChoice& choice, const VideoSettings& settings, const FileType& fileType);
    void allocateEncoderFrame();
    void writeHeader(const FileType& fileType, const std::vector<MetadataItem>& metadata);
    void run();
    void encode(Frame frame);
    void sendToEncoder(const AVFrame* frame);
    // Writes the file through to the disk; `publishFile` then puts it in the
    // movie's place.
    void completeFile();
    void publishFile();
    void closeFile();
    void removeFile();
    bool acceptsFrames() const { return state == Status::writing && !inputFinished && !cancelRequested; }

    // The movie's own path holds whatever it held until the movie is complete:
    // until then the frames go to a temporary file beside it.
    std::filesystem::path filePath;
    std::filesystem::path temporaryPath;
    FileOutput output;
    bool createdFile = false;
    // Held on the temporary file for the session's life, so that no export
    // clearing what killed writers left takes it for abandoned.
    std::optional<WriterLock> temporaryLock;
    ffmpeg::OutputFormatHandle format;
    AVStream* stream = nullptr;
    ffmpeg::CodecContextHandle codec;
    ffmpeg::ScaleContextHandle scaler;
    ffmpeg::FrameHandle encoderFrame;
    // Points at the pixel buffer being converted; owns no pixels.
    ffmpeg::FrameHandle sourceFrame;
    ffmpeg::PacketHandle packet;
    int encodedWidth = 0;
    int encodedHeight = 0;
    bool unpremultiplies = false;
    bool isX265 = false;
    int framesSent = 0;
    std::vector<std::uint8_t> straightPixels;
    std::shared_ptr<PixelBufferPool> pool;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::deque<Frame> queue;
    MediaTime sessionStart = MediaTime::zero();
    Status state = Status::writing;
    std::optional<std::string> failure;
    bool inputFinished = false;
    bool finishRequested = false;
    Publication publication = Publication::whenFinished;
    // The temporary file holds the whole movie, waiting for `publish`.
    bool fileComplete = false;
    bool cancelRequested = false;
    std::function<void()> completion;
    std::function<void()> failureHandler;
    std::thread worker;
};

AssetWriter::Session::Session(const std::filesystem::path& path, const FileType& fileType,
                              const std::vector<MetadataItem>& metadata, const VideoSettings& settings,
                              const PixelBufferAttributes& attributes)
    : filePath(path), temporaryPath(PartialFile::pathBeside(path))
{
    ffmpeg::routeLogging();
    const CodecChoice choice = *codecChoice(settings.codec);
    // Odd sides are made even for the subsampled codecs by dropping the last column or row.
    encodedWidth = choice.encodedWidth(settings.width);
    encodedHeight = choice.encodedHeight(settings.height);
    const int bufferWidth = attributes.width > 0 ? attributes.width : settings.width;
    const int bufferHeight = attributes.height > 0 ? attributes.height : settings.height;
    if (bufferWidth < encodedWidth || bufferHeight < encodedHeight)
        throw MediaError("Invalid video settings");
    pool = PixelBufferPool::make({bufferWidth, bufferHeight});
    unpremultiplies = choice.pixelFormat == AV_PIX_FMT_YUVA444P10;
    try {
        openFile(fileType);
        openEncoder(choice, settings, fileType);
        writeHeader(fileType, metadata);
    } catch (...) {
        closeFile();
        removeFile();
        throw;
    }
}

AssetWriter::Session::~Session()
{
    cancel();
}

void AssetWriter::Session::openFile(const FileType& fileType)
{
    // A folder in the movie's place would only be found at the very end.
    struct stat existing {};
    if (::lstat(filePath.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        throw MediaError(systemError("Cannot create the movie file", filePath, EISDIR));
    // Never through a symbolic link, never over an existing file.
    temporaryLock = WriterLock::create(temporaryPath, 0644);
    if (!temporaryLock)
        throw MediaError(systemError("Cannot create the movie file", filePath, errno));
    createdFile = true;
    output.descriptor = ::open(temporaryPath.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (output.descriptor < 0)
        throw MediaError(systemError("Cannot create the movie file", filePath, errno));
    AVFormatContext* created = nullptr;
    ffmpeg::throwIfError(avformat_alloc_output_context2(&created, nullptr, muxerName(fileType), nullptr), "Cannot create the muxer");
    format.reset(created);
    constexpr int ioBufferSize = 1 << 16;
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    if (ioBuffer)
        format->pb = avio_alloc_context(ioBuffer, ioBufferSize, 1, &output, nullptr, &FileOutput::writePacket, &FileOutput::seek);
    if (!format->pb) {
        av_free(ioBuffer);
        throw MediaError("Cannot allocate the file output");
    }
}

void AssetWriter::Session::openEncoder(const CodecChoice& choice, const VideoSettings& settings, const FileType& fileType)
{
    codec = configuredEncoder(choice, settings, fileType);
    isX265 = settings.codec == VideoCodecType::hevc || settings.codec == VideoCodecType::hevcWithAlpha;
    const ffmpeg::LogCapture log;
    const int opened = avcodec_open2(codec.get(), codec->codec, nullptr);
    if (opened < 0)
        throw MediaError("Cannot open the encoder: " + ffmpeg::errorText(opened) + log.reasonSuffix());

    stream = avformat_new_stream(format.get(), nullptr);
    if (!stream)
        throw MediaError("Cannot add the video track");
    stream->time_base = codec->time_base;
    stream->avg_frame_rate = codec->framerate;
    ffmpeg::throwIfError(avcodec_parameters_from_context(stream->codecpar, codec.get()), "Cannot describe the video track");

    encoderFrame.reset(av_frame_alloc());
    sourceFrame.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!encoderFrame || !sourceFrame || !packet)
        throw MediaError("Cannot allocate frames");
    allocateEncoderFrame();
    sourceFrame->format = AV_PIX_FMT_BGRA;
    sourceFrame->width = encodedWidth;
    sourceFrame->height = encodedHeight;

    // Converted in slices on several threads, like the encoders themselves.
    scaler.reset(sws_alloc_context());
    if (!scaler)
        throw MediaError("Cannot convert BGRA pixels for this encoder");
    av_opt_set_int(scaler.get(), "srcw", encodedWidth, 0);
    av_opt_set_int(scaler.get(), "srch", encodedHeight, 0);
    av_opt_set_int(scaler.get(), "src_format", AV_PIX_FMT_BGRA, 0);
    av_opt_set_int(scaler.get(), "dstw", encodedWidth, 0);
    av_opt_set_int(scaler.get(), "dsth", encodedHeight, 0);
    av_opt_set_int(scaler.get(), "dst_format", choice.pixelFormat, 0);
    av_opt_set_int(scaler.get(), "sws_flags", SWS_BICUBIC | SWS_ACCURATE_RND, 0);
    av_opt_set_int(scaler.get(), "threads", 0, 0);
    ffmpeg::throwIfError(sws_init_context(scaler.get(), nullptr, nullptr), "Cannot convert BGRA pixels for this encoder");
    const int* matrix = sws_getCoefficients(choice.fullRange ? SWS_CS_ITU601 : SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler.get(), matrix, 1, matrix, choice.fullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    if (unpremultiplies)
        straightPixels.resize(static_cast<std::size_t>(encodedWidth) * 4 * static_cast<std::size_t>(encodedHeight));
}

void AssetWriter::Session::allocateEncoderFrame()
{
    av_frame_unref(encoderFrame.get());
    encoderFrame->format = codec->pix_fmt;
    encoderFrame->width = encodedWidth;
    encoderFrame->height = encodedHeight;
    encoderFrame->color_primaries = codec->color_primaries;
    encoderFrame->color_trc = codec->color_trc;
    encoderFrame->colorspace = codec->colorspace;
    encoderFrame->color_range = codec->color_range;
    ffmpeg::throwIfError(av_frame_get_buffer(encoderFrame.get(), 0), "Cannot allocate the encoder frame");
}

void AssetWriter::Session::writeHeader(const FileType& fileType, const std::vector<MetadataItem>& metadata)
{
    for (const MetadataItem& item : metadata) {
        if (item.stringValue && !item.stringValue->empty())
            av_dict_set(&format->metadata, item.key.c_str(), item.stringValue->c_str(), 0);
    }
    AVDictionary* options = nullptr;
    // Keeps every text under its own key: plain udta atoms know no "software".
    av_dict_set(&options, "movflags", "use_metadata_tags", 0);
    if (fileType == FileType::appleM4V)
        av_dict_set(&options, "brand", "M4V ", 0);
    av_dict_set_int(&options, "video_track_timescale", trackTimescale(codec->time_base), 0);
    const ffmpeg::LogCapture log;
    const int result = avformat_write_header(format.get(), &options);
    av_dict_free(&options);
    if (result < 0)
        throw MediaError("Cannot write the movie header of " + filePath.string() + ": " + ffmpeg::errorText(result) + log.reasonSuffix());
}

void AssetWriter::Session::start(std::function<void()> onFailure)
{
    failureHandler = std::move(onFailure);
    worker = std::thread([this] { run(); });
}

void AssetWriter::Session::setSessionStart(const MediaTime& time)
{
    const std::lock_guard guard(mutex);
    sessionStart = time;
}

bool AssetWriter::Session::isReadyForMoreMediaData() const
{
    const std::lock_guard guard(mutex);
    return acceptsFrames() && queue.size() < queueCapacity;
}

bool AssetWriter::Session::waitUntilReadyForMoreMediaData() const
{
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !acceptsFrames() || queue.size() < queueCapacity; });
    return acceptsFrames();
}

bool AssetWriter::Session::append(std::shared_ptr<PixelBuffer> buffer, const MediaTime& presentationTime)
{
    if (buffer->width() < encodedWidth || buffer->height() < encodedHeight || !presentationTime.isNumeric())
        return false;
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !acceptsFrames() || queue.size() < queueCapacity; });
    if (!acceptsFrames())
        return false;
    const MediaTime offset = presentationTime - sessionStart;
    if (!offset.isNumeric())
        return false;
    const std::int64_t pts = av_rescale_q_rnd(offset.value, AVRational{1, offset.timescale}, codec->time_base,
                                              static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    queue.push_back({std::move(buffer), pts});
    changed.notify_all();
    return true;
}

void AssetWriter::Session::markAsFinished()
{
    const std::lock_guard guard(mutex);
    inputFinished = true;
    changed.notify_all();
}

void AssetWriter::Session::finish(std::function<void()> completion_, Publication publication_)
{
    {
        const std::lock_guard guard(mutex);
        if (state == Status::writing && !cancelRequested) {
            inputFinished = true;
            finishRequested = true;
            publication = publication_;
            completion = std::move(completion_);
            changed.notify_all();
            return;
        }
    }
    if (completion_)
        completion_();
}

bool AssetWriter::Session::publish()
{
    const std::lock_guard guard(mutex);
    if (state != Status::writing || !fileComplete)
        return false;
    try {
        publishFile();
        state = Status::completed;
    } catch (const MediaError& error) {
        failure = error.what();
        state = Status::failed;
        removeFile();
    }
    return state == Status::completed;
}

void AssetWriter::Session::cancel()
{
    {
        const std::lock_guard guard(mutex);
        cancelRequested = true;
        changed.notify_all();
    }
    if (worker.joinable()) {
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
    const std::lock_guard guard(mutex);
    queue.clear();
    if (state != Status::writing)
        return;
    state = Status::cancelled;
    closeFile();
    removeFile();
}

AssetWriter::Status AssetWriter::Session::status() const
{
    const std::lock_guard guard(mutex);
    return state;
}

std::optional<std::string> AssetWriter::Session::error() const
{
    const std::lock_guard guard(mutex);
    return failure;
}

void AssetWriter::Session::run()
{
    std::function<void()> done;
    bool failed = false;
    try {
        bool flushed = false;
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this, flushed] {
                return cancelRequested || !queue.empty() || (inputFinished && !flushed) || finishRequested;
            });
            if (cancelRequested)
                return;
            if (!queue.empty()) {
                Frame frame = std::move(queue.front());
                queue.pop_front();
                changed.notify_all();
                lock.unlock();
                encode(std::move(frame));
                continue;
            }
            if (!inputFinished)
                continue;
            if (!flushed) {
                lock.unlock();
                sendToEncoder(nullptr);
                flushed = true;
                continue;
            }
            if (!finishRequested)
                continue;
            lock.unlock();
            ffmpeg::throwIfError(av_write_trailer(format.get()), "Cannot complete the movie " + filePath.string());
            completeFile();
            if (publication == Publication::whenFinished)
                publishFile();
            lock.lock();
            if (publication == Publication::whenFinished)
                state = Status::completed;
            else
                fileComplete = true;
            done = std::move(completion);
            break;
        }
    } catch (const MediaError& error) {
        const std::lock_guard guard(mutex);
        failure = error.what();
        state = Status::failed;
        queue.clear();
        closeFile();
        removeFile();
        done = std::move(completion);
        failed = true;
        changed.notify_all();
    }
    if (failed && failureHandler)
        failureHandler();
    if (done)
        done();
}

void AssetWriter::Session::encode(Frame frame)
{
    // An encoder that still holds the last frame gets a new one; its pixels are all replaced anyway.
    if (!av_frame_is_writable(encoderFrame.get()))
        allocateEncoderFrame();
    const PixelBuffer& buffer = *frame.buffer;
    buffer.lockBaseAddress(PixelBufferLockFlags::readOnly);
    const std::uint8_t* pixels = buffer.baseAddress();
    int stride = static_cast<int>(buffer.bytesPerRow());
    if (unpremultiplies) {
        // Premultiplied BGRA in, straight alpha out: the alpha codec stores it unassociated.
        const std::size_t targetStride = static_cast<std::size_t>(encodedWidth) * 4;
        const std::size_t bandCount = (static_cast<std::size_t>(encodedHeight) + rowsPerBand - 1) / rowsPerBand;
        concurrentPerform(bandCount, [&](std::size_t band) {
            const int end = std::min(encodedHeight, static_cast<int>((band + 1) * rowsPerBand));
            for (int y = static_cast<int>(band * rowsPerBand); y < end; ++y)
                premultipliedToStraight(pixels + static_cast<std::size_t>(y) * buffer.bytesPerRow(),
                                        straightPixels.data() + static_cast<std::size_t>(y) * targetStride, encodedWidth);
        });
        pixels = straightPixels.data();
        stride = static_cast<int>(targetStride);
    }
    // A borrowed buffer, so the converter references the pixels instead of copying them.
    sourceFrame->buf[0] = av_buffer_create(const_cast<std::uint8_t*>(pixels), stride * encodedHeight, &borrowedPixels, nullptr,
                                           AV_BUFFER_FLAG_READONLY);
    sourceFrame->data[0] = const_cast<std::uint8_t*>(pixels);
    sourceFrame->linesize[0] = stride;
    const int converted = sourceFrame->buf[0] ? sws_scale_frame(scaler.get(), encoderFrame.get(), sourceFrame.get()) : AVERROR(ENOMEM);
    av_buffer_unref(&sourceFrame->buf[0]);
    buffer.unlockBaseAddress(PixelBufferLockFlags::readOnly);
    frame.buffer.reset();
    ffmpeg::throwIfError(converted, "Cannot convert a frame");
    encoderFrame->pts = frame.pts;
    sendToEncoder(encoderFrame.get());
    ++framesSent;
}

void AssetWriter::Session::sendToEncoder(const AVFrame* frame)
{
    ffmpeg::throwIfError(avcodec_send_frame(codec.get(), frame), "Cannot encode a frame");
    for (;;) {
        const int result = avcodec_receive_packet(codec.get(), packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        ffmpeg::throwIfError(result, "Cannot encode a frame");
        // x265 sets its B-frame delay from the third picture and leaves the decode
        // times of shorter movies undefined; with at most two pictures nothing is
        // reordered, so decode time equals presentation time.
        if (isX265 && framesSent < 3)
            packet->dts = packet->pts;
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        ffmpeg::throwIfError(av_interleaved_write_frame(format.get(), packet.get()), "Cannot write a frame into " + filePath.string());
    }
}

void AssetWriter::Session::completeFile()
{
    format.reset();
    const int synced = ::fsync(output.descriptor);
    const int syncError = errno;
    const int closed = ::close(output.descriptor);
    const int closeError = errno;
    output.descriptor = -1;
    if (synced != 0 || closed != 0)
        throw MediaError(systemError("Cannot complete the movie", filePath, synced != 0 ? syncError : closeError));
}

void AssetWriter::Session::publishFile()
{
    // A replaced file's permission bits stay with the path (a movie kept
    // private stays private).
    if (const auto permissions = AtomicFile::replacedPermissions(filePath); permissions && ::chmod(temporaryPath.c_str(), *permissions) != 0)
        throw MediaError(systemError("Cannot complete the movie", filePath, errno));
    // Replaces a file or symbolic link in one step; the link's target is left alone.
    if (::rename(temporaryPath.c_str(), filePath.c_str()) != 0)
        throw MediaError(systemError("Cannot complete the movie", filePath, errno));
    createdFile = false;
}

void AssetWriter::Session::closeFile()
{
    format.reset();
    if (output.descriptor >= 0) {
        ::close(output.descriptor);
        output.descriptor = -1;
    }
}

void AssetWriter::Session::removeFile()
{
    if (createdFile) {
        ::unlink(temporaryPath.c_str());
        createdFile = false;
    }
}

AssetWriter::AssetWriter(std::filesystem::path outputURL, FileType outputFileType)
    : outputURL_(std::move(outputURL)), outputFileType_(std::move(outputFileType))
{
    if (!canWrite(outputFileType_))
        throw MediaError("Cannot write movies of type " + std::string(outputFileType_.rawText()));
}

AssetWriter::~AssetWriter()
{
    if (session)
        session->cancel();
}

bool AssetWriter::canWrite(const FileType& fileType)
{
    return fileType == FileType::quickTimeMovie || fileType == FileType::mpeg4 || fileType == FileType::appleM4V;
}

bool AssetWriter::canApplyOutputSettings(const std::optional<VideoSettings>& settings, const MediaType& mediaType) const
{
    // Frames always arrive as pixel buffers, so a video input needs settings to encode them.
    return mediaType == MediaType::video && settings && !knownRefusal(*settings, outputFileType_);
}

std::optional<std::string> AssetWriter::settingsRefusal(const VideoSettings& settings) const
{
    ffmpeg::routeLogging();
    if (auto refusal = knownRefusal(settings, outputFileType_))
        return refusal;
    try {
        const auto choice = *codecChoice(settings.codec);
        const auto codec = configuredEncoder(choice, settings, outputFileType_);
        // The encoder's own line says no more than that it did not open.
        const ffmpeg::LogCapture quiet;
        if (avcodec_open2(codec.get(), codec->codec, nullptr) < 0)
            return "the " + std::string(choice.title) + " encoder does not open on frames of " + sizeText(settings.width, settings.height)
                + " pixels";
    } catch (const MediaError& error) {
        return error.what();
    }
    return std::nullopt;
}

bool AssetWriter::canAdd(const AssetWriterInput& input) const
{
    return !session && !startError && inputs.empty() && canApplyOutputSettings(input.outputSettings(), input.mediaType());
}

void AssetWriter::add(std::shared_ptr<AssetWriterInput> input)
{
    if (input && canAdd(*input))
        inputs.push_back(std::move(input));
}

bool AssetWriter::startWriting()
{
    if (session || startError)
        return false;
    if (inputs.empty()) {
        startError = "Invalid video settings";
        return false;
    }
    AssetWriterInput& input = *inputs.front();
    const VideoSettings settings = *input.outputSettings();
    PixelBufferAttributes attributes;
    {
        const std::lock_guard guard(input.mutex);
        attributes = input.sourcePixelBufferAttributes.value_or(PixelBufferAttributes{});
    }
    try {
        session = std::make_shared<Session>(outputURL_, outputFileType_, metadata_, settings, attributes);
    } catch (const MediaError& error) {
        startError = error.what();
        return false;
    }
    session->setSessionStart(sessionStart);
    session->start(failureHandler);
    input.attach(session);
    if (input.isFinished())
        session->markAsFinished();
    return true;
}

void AssetWriter::startSession(const MediaTime& sourceTime)
{
    sessionStart = sourceTime;
    if (session)
        session->setSessionStart(sourceTime);
}

void AssetWriter::finishWriting(std::function<void()> completion, Publication publication)
{
    if (!session) {
        if (completion)
            completion();
        return;
    }
    for (const auto& input : inputs)
        input->finished = true;
    session->finish(std::move(completion), publication);
}

bool AssetWriter::publish()
{
    return session && session->publish();
}

void AssetWriter::cancelWriting()
{
    if (session)
        session->cancel();
}

void AssetWriter::setFailureHandler(std::function<void()> handler)
{
    failureHandler = std::move(handler);
}

AssetWriter::Status AssetWriter::status() const
{
    if (startError)
        return Status::failed;
    return session ? session->status() : Status::unknown;
}

std::optional<std::string> AssetWriter::error() const
{
    if (startError)
        return startError;
    return session ? session->error() : std::nullopt;
}

} // namespace platform
