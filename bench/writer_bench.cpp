// Draws synthetic frames into a raw BGRA file, has the ffmpeg command-line
// tool encode that file with the same codec, size and encoder settings, feeds
// the very same frames from the file through the asset writer, and prints both
// rates; the writer's rate comes last. The two take turns for a few rounds,
// each going first in turn, and the best round of each counts, so a passing
// load on the machine weighs on neither alone. When ffmpeg refuses the
// settings (odd sizes), only the writer's rate is given.
//
//   writer_bench --container mov|mp4|m4v --codec avc1|hvc1|muha|jpeg|apco|apcs|apcn|apch|ap4h
//                --size WxH --frames N --fps F --out FILE [--rounds N] [--transparent]

#include "Corvane/graphics/MediaTimeExtensions.h"
#include "Corvane/graphics/MediaTypeExtensions.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Frames per second of wall-clock time, and processor time spent per frame
// on every core together.
struct Rate {
    double framesPerSecond = 0;
    // Summed over threads, so it can exceed the wall-clock time of a frame: 120 frames in 2 s that
    // used 12 s of processor time give 60 frames/s, yet 100 ms per frame.
    double cpuMillisecondsPerFrame = 0;
};

// Gives user plus system time used so far, a running total, so callers take a reading before and
// after the work and subtract. RUSAGE_SELF covers the threads of this process; RUSAGE_CHILDREN
// covers child processes that have ended and been waited for.
double cpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    // A timeval splits the time into whole seconds and microseconds: 2 s and 500,000 µs become
    // 2.5.
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The initial values are what a run without options uses; parse overwrites them and checks the
// numeric ones.
struct Options {
    std::string container = "mov";
    std::string codec = "avc1";
    int width = 1920;
    int height = 1080;
    int frames = 120;
    // Fractional, so that rates such as 23.976 can be given.
    double fps = 30;
    // Also the stem for the names of the raw frames file and of ffmpeg's movie, which land beside
    // it.
    std::string out = "writer_bench.mov";
    int rounds = 3;
    bool transparent = false;
};

// Also reports file errors, not just bad options. It never returns, so callers need no return
// after it; std::exit skips the destructors and clean-up of the calling functions, so a frames
// file already created stays on disk.
[[noreturn]] void usage(const char* message)
{
    std::fprintf(stderr, "%s\nusage: writer_bench --container mov|mp4|m4v --codec RAW_VALUE --size WxH --frames N --fps F --out FILE [--rounds N] [--transparent]\n",
                 message);
    std::exit(2);
}

// Walks the arguments in name and value pairs, except for --transparent, which stands alone. When
// an option is repeated, the later value replaces the earlier one.
Options parse(int argc, char** argv)
{
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string name = argv[index];
        if (name == "--transparent") {
            options.transparent = true;
            continue;
        }
        if (index + 1 >= argc)
            usage("missing value");
        const std::string value = argv[++index];
        // A --size value without two numbers fails its condition, falls through the chain and ends
        // in the "unknown option" message.
        if (name == "--container")
            options.container = value;
        else if (name == "--codec")
            options.codec = value;
        else if (name == "--size" && std::sscanf(value.c_str(), "%dx%d", &options.width, &options.height) == 2)
            continue;
        else if (name == "--frames")
            options.frames = std::atoi(value.c_str());
        else if (name == "--fps")
            options.fps = std::atof(value.c_str());
        else if (name == "--out")
            options.out = value;
        else if (name == "--rounds")
            options.rounds = std::atoi(value.c_str());
        else
            usage(("unknown option " + name).c_str());
    }
    // atoi and atof return 0 for text that is not a number, so such values are caught here too.
    // Writing !(fps > 0) instead of fps <= 0 also rejects NaN, for which both comparisons are
    // false.
    if (options.width < 2 || options.height < 2 || options.frames < 1 || !(options.fps > 0) || options.rounds < 1)
        usage("bad size, frame count, frame rate or rounds");
    return options;
}

// A moving pattern, so the encoders have motion and detail to work on. With
// transparency the alpha ramps across the frame (premultiplied colours).
void drawFrame(std::uint8_t* pixels, std::size_t bytesPerRow, int width, int height, int index, bool transparent)
{
    for (int y = 0; y < height; ++y) {
        // Rows are found through bytesPerRow, so the target may have padding after its pixels.
        std::uint8_t* pixel = pixels + static_cast<std::size_t>(y) * bytesPerRow;
        for (int x = 0; x < width; ++x, pixel += 4) {
            // Multiplying before dividing keeps the ramp in integer arithmetic: at width 1920, x =
            // 0 gives 0, x = 960 gives 127 and the last column 254.
            const unsigned alpha = transparent ? static_cast<unsigned>(x * 255 / width) : 255u;
            // Bytes go in the order blue, green, red, alpha. The mask wraps the colour to 0..255,
            // and index shifts the pattern by 4 columns a frame here and by 2 rows in green.
            // Scaling by alpha premultiplies: a colour of 200 at alpha 127 is stored as 99.
            pixel[0] = static_cast<std::uint8_t>(((x + index * 4) & 255) * alpha / 255);
            pixel[1] = static_cast<std::uint8_t>(((y + index * 2) & 255) * alpha / 255);
            pixel[2] = static_cast<std::uint8_t>((((x ^ y) + index) & 255) * alpha / 255);
            pixel[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

// Used both for the check in main and for the writer's input, so the settings that are checked are
// the ones encoded. A codec name the library does not know ends the program.
platform::VideoSettings videoSettings(const Options& options)
{
    platform::VideoSettings settings;
    const auto codec = platform::VideoCodecType::fromRawValue(std::string_view(options.codec));
    if (!codec)
        usage(("unknown codec " + options.codec).c_str());
    settings.codec = *codec;
    settings.width = options.width;
    settings.height = options.height;
    settings.expectedSourceFrameRate = options.fps;
    // Must agree with drawFrame, which gives every pixel an alpha of 255 unless transparency is
    // asked for.
    settings.framesAreOpaque = !options.transparent;
    return settings;
}

// Encodes the frames file once, in the order the writer is driven: add the input, start writing,
// start the session, append the frames, finish. Failing to start or to complete ends the program,
// so a returned rate stands for a whole movie.
Rate writeWithAssetWriter(const Options& options, const platform::FileType& fileType, const std::string& framesPath)
{
    using namespace corvane;
    platform::AssetWriter writer(options.out, fileType);
    const platform::VideoSettings settings = videoSettings(options);
    const auto input = makeVideoWriterInput(settings);
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {options.width, options.height});
    writer.add(input);
    FILE* frames = std::fopen(framesPath.c_str(), "rb");
    if (!frames)
        usage("cannot open the frames file");
    // A 1 MiB buffer for the reads; setvbuf has to be called before the first read from the
    // stream.
    std::setvbuf(frames, nullptr, _IOFBF, 1 << 20);
    // The clock starts after the set-up but covers reading the frames, since ffmpeg's time
    // includes reading the same file.
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds(RUSAGE_SELF);
    if (!writer.startWriting()) {
        std::fprintf(stderr, "%s\n", writer.error().value_or("cannot write").c_str());
        std::exit(1);
    }
    writer.startSession(platform::MediaTime::zero());
    const platform::MediaTime frameDuration = timeWithSeconds(1 / options.fps);
    platform::MediaTime time = platform::MediaTime::zero();
    const std::size_t rowBytes = static_cast<std::size_t>(options.width) * 4;
    for (int index = 0; index < options.frames; ++index) {
        const auto buffer = createBufferFromPool(adaptor);
        // The pixels are written between the lock and the unlock, and the buffer is appended after
        // that.
        lockBaseAddress(*buffer, platform::PixelBufferLockFlags::none);
        // Rows without padding come in one read.
        const bool contiguous = bytesPerRow(*buffer) == rowBytes;
        // At 1920x1080 a packed row is 7,680 bytes, so an unpadded buffer takes one read of
        // 8,294,400 bytes and a padded one 1,080 reads of 7,680. The file itself has no padding,
        // so the destination moves by the buffer's own row length.
        const int reads = contiguous ? 1 : options.height;
        const std::size_t readBytes = contiguous ? rowBytes * static_cast<std::size_t>(options.height) : rowBytes;
        for (int read = 0; read < reads; ++read) {
            if (std::fread(baseAddress(*buffer) + static_cast<std::size_t>(read) * bytesPerRow(*buffer), 1, readBytes, frames) != readBytes)
                usage("cannot read the frames file");
        }
        unlockBaseAddress(*buffer, platform::PixelBufferLockFlags::none);
        // A refused frame just ends the loop; the status check after finishing decides whether the
        // run counts.
        if (!adaptor.append(buffer, time))
            break;
        // Advancing by one duration a frame puts frame n at n durations after zero.
        time += frameDuration;
    }
    // Finishing reports through a callback, so the wait turns it into a blocking call. It also
    // keeps the promise, captured by reference, alive until the callback has set it, and brings
    // the finishing work into the measured time.
    std::promise<void> finished;
    writer.finishWriting([&finished] { finished.set_value(); });
    finished.get_future().wait();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds(RUSAGE_SELF) - cpuStart;
    std::fclose(frames);
    if (writer.status() != platform::AssetWriter::Status::completed) {
        std::fprintf(stderr, "%s\n", writer.error().value_or("failed").c_str());
        std::exit(1);
    }
    return {options.frames / seconds, cpu * 1000 / options.frames};
}

// The ffmpeg arguments that match the writer's encoder set-up for a codec.
std::string ffmpegCodecArguments(const std::string& codec)
{
    // Ends inside the -vf argument, so the ",format=..." that the entries append continues the
    // same filter chain. Anything put between the two would break it.
    const std::string bt709 = " -vf scale=out_color_matrix=bt709:out_range=tv:flags=bicubic+accurate_rnd";
    const std::string tags = " -color_primaries bt709 -color_trc bt709 -colorspace bt709";
    // Keyed by the same codec names as --codec. muha shares the arguments of hvc1, whose yuv420p
    // carries no alpha; of the pixel formats here, ap4h's yuva444p10le is the one that does.
    const std::map<std::string, std::string> arguments{
        {"avc1", bt709 + ",format=yuv420p -c:v libx264" + tags + " -color_range tv"},
        {"hvc1", bt709 + ",format=yuv420p -c:v libx265 -tag:v hvc1 -x265-params log-level=error" + tags + " -color_range tv"},
        {"muha", bt709 + ",format=yuv420p -c:v libx265 -tag:v hvc1 -x265-params log-level=error" + tags + " -color_range tv"},
        {"jpeg", " -vf scale=out_color_matrix=bt601:out_range=pc:flags=bicubic+accurate_rnd,format=yuvj420p -c:v mjpeg -q:v 3"},
        {"apco", bt709 + ",format=yuv422p10le -c:v prores_ks -profile:v 0" + tags},
        {"apcs", bt709 + ",format=yuv422p10le -c:v prores_ks -profile:v 1" + tags},
        {"apcn", bt709 + ",format=yuv422p10le -c:v prores_ks -profile:v 2" + tags},
        {"apch", bt709 + ",format=yuv422p10le -c:v prores_ks -profile:v 3" + tags},
        {"ap4h", bt709 + ",format=yuva444p10le -c:v prores_ks -profile:v 4" + tags},
    };
    const auto found = arguments.find(codec);
    // An empty string stands for a codec without an entry; writeWithFfmpeg tests for it.
    return found == arguments.end() ? std::string() : found->second;
}

// Draws every frame once into a raw BGRA file that both encoders read.
void writeFramesFile(const Options& options, const std::string& path)
{
    // Rows are packed without padding, as ffmpeg expects of raw bgra video and as
    // writeWithAssetWriter assumes when it reads.
    const std::size_t bytesPerRow = static_cast<std::size_t>(options.width) * 4;
    // One frame is held in memory and overwritten for each index. The file gets them all: 120
    // frames of 1920x1080 come to 995,328,000 bytes.
    std::vector<std::uint8_t> frame(bytesPerRow * static_cast<std::size_t>(options.height));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        usage("cannot create the frames file");
    for (int index = 0; index < options.frames; ++index) {
        drawFrame(frame.data(), bytesPerRow, options.width, options.height, index, options.transparent);
        if (std::fwrite(frame.data(), 1, frame.size(), file) != frame.size())
            usage("cannot write the frames file");
    }
    // Closing flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0)
        usage("cannot write the frames file");
}

// The rate of ffmpeg encoding the frames file; none when it refuses or fails.
std::optional<Rate> writeWithFfmpeg(const Options& options, const std::string& framesPath, const std::string& out)
{
    const std::string codecArguments = ffmpegCodecArguments(options.codec);
    if (codecArguments.empty())
        usage("unknown codec");
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", options.width, options.height);
    // m4v goes through the mp4 muxer with its own brand, padded with a space because a brand is
    // four characters long.
    const std::string muxer = options.container == "mov" ? "mov" : "mp4";
    const std::string brand = options.container == "m4v" ? " -brand 'M4V '" : "";
    // Raw video has no header, so the pixel format, size and rate must stand before -i. With -y
    // the movie of an earlier round is overwritten without a question, and -nostdin keeps ffmpeg
    // from reading the terminal.
    const std::string command = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt bgra -s " + std::string(size) + " -r "
        + std::to_string(options.fps) + " -i '" + framesPath + "'" + codecArguments
        + " -threads 0 -movflags use_metadata_tags -f " + muxer + brand + " '" + out + "'";
    const auto start = std::chrono::steady_clock::now();
    // std::system waits for the shell and the shell for ffmpeg, so by the second reading ffmpeg's
    // processor time has been added to the children's total. The difference leaves out earlier
    // rounds.
    const double cpuStart = cpuSeconds(RUSAGE_CHILDREN);
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuStart;
    if (status != 0)
        return std::nullopt;
    return Rate{options.frames / seconds, cpu * 1000 / options.frames};
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    const std::map<std::string, platform::FileType> containers{
        {"mov", platform::FileType::quickTimeMovie}, {"mp4", platform::FileType::mpeg4}, {"m4v", platform::FileType::appleM4V}};
    const auto container = containers.find(options.container);
    if (container == containers.end())
        usage("unknown container");

    // Asks a temporary writer before the large frames file is drawn, so unsupported settings end
    // the run early.
    if (!corvane::canApply(platform::AssetWriter(options.out, container->second), videoSettings(options))) {
        std::fprintf(stderr, "Invalid video settings\n");
        return 1;
    }

    // With --out a.mov and the container mov these are "a.mov.ffmpeg.mov" and "a.mov.bgra". The
    // frames file is removed at the end of a full run; both movies stay.
    const std::string ffmpegOut = options.out + ".ffmpeg." + options.container;
    const std::string framesPath = options.out + ".bgra";
    writeFramesFile(options, framesPath);
    std::printf("codec %s, %dx%d, %d frames at %g fps\n", options.codec.c_str(), options.width, options.height, options.frames,
                options.fps);
    // Stays empty until ffmpeg has succeeded once, which later decides whether a comparison is
    // printed.
    std::optional<double> ffmpegRate;
    // Set by the first failed run, so that the remaining rounds do not start ffmpeg again.
    bool ffmpegRefused = false;
    double writerRate = 0;
    for (int round = 0; round < options.rounds; ++round) {
        const auto runFfmpeg = [&] {
            if (ffmpegRefused)
                return;
            const std::optional<Rate> rate = writeWithFfmpeg(options, framesPath, ffmpegOut);
            ffmpegRefused = !rate;
            if (rate) {
                ffmpegRate = std::max(ffmpegRate.value_or(0), rate->framesPerSecond);
                std::printf("round %d: ffmpeg frames/s %.1f, processor ms/frame %.1f\n", round + 1, rate->framesPerSecond,
                            rate->cpuMillisecondsPerFrame);
            }
        };
        // Over three rounds the order is ffmpeg, writer; writer, ffmpeg; ffmpeg, writer.
        if (round % 2 == 0)
            runFfmpeg();
        const Rate rate = writeWithAssetWriter(options, container->second, framesPath);
        writerRate = std::max(writerRate, rate.framesPerSecond);
        std::printf("round %d: writer frames/s %.1f, processor ms/frame %.1f\n", round + 1, rate.framesPerSecond,
                    rate.cpuMillisecondsPerFrame);
        if (round % 2 == 1)
            runFfmpeg();
    }
    // Both encoders read this file in every round, so it can go only after the last one.
    std::filesystem::remove(framesPath);
    if (ffmpegRate) {
        std::printf("ffmpeg frames/s: %.1f\n", *ffmpegRate);
        // Above 1 the writer is the faster: 90 against 60 frames/s prints 1.50.
        std::printf("writer / ffmpeg: %.2f\n", writerRate / *ffmpegRate);
    } else {
        std::printf("ffmpeg refused these settings (its message is above): no comparison\n");
    }
    std::printf("frames/s: %.1f\n", writerRate);
    return 0;
}
