/*
 * Movies are written through AssetWriter and judged from outside: by what probing the finished
 * file reports, by the names and contents left in the folder, and by the writer's status and error
 * text. Two tables pair each container and codec with what the probe should say, and small helpers
 * build settings from them. Some tests let writeTestMovie do the whole job; others drive the
 * writer, its input and the pixel buffer adaptor by hand, to look at the disk or to break in
 * midway. By hand the order is fixed: add the input, start writing, take buffers from the pool,
 * append, then finish or cancel.
 */
#include "Platform/media/AssetWriter.h"
#include "Platform/media/AssetWriterInput.h"
#include "Platform/media/AssetWriterInputPixelBufferAdaptor.h"
#include "Platform/media/MediaError.h"
#include "testing/MovieProbe.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <future>
#include <optional>
#include <string>

using platform::AssetWriter;
using platform::FileType;
using platform::MetadataItem;
using platform::VideoCodecType;
using platform::VideoSettings;

namespace {

// One container to write, with the brand the probe should read back from it.
struct Container {
    const char* name;
    FileType fileType;
    // Compared whole, so the padding counts: "qt  " ends in two spaces and "M4V " in one.
    const char* majorBrand;
};

// One codec to ask for, with the stream values the probe should report for it. The text fields use
// the probe's own spelling.
struct Codec {
    const char* name;
    VideoCodecType type;
    const char* codecName;
    // Null leaves the profile unchecked.
    const char* profile;  // ProRes only
    // Only the beginning of the reported format has to match, so "yuva444p" also accepts a name
    // with a bit depth after it, such as "yuva444p12le".
    const char* pixelFormat;
    const char* colourRange;
    const char* matrix;
};

// The name doubles as the file extension of the movies written.
const Container containers[] = {
    {"mov", FileType::quickTimeMovie, "qt  "},
    {"mp4", FileType::mpeg4, "isom"},
    {"m4v", FileType::appleM4V, "M4V "},
};

// Tests also pick rows by position: codecs[0] is H.264 for the movies fed by hand, and codecs[7]
// is ProRes 422 HQ for the write error. A row inserted above these would silently change what
// those tests write.
const Codec codecs[] = {
    {"h264", VideoCodecType::h264, "h264", nullptr, "yuv420p", "tv", "bt709"},
    {"hevc", VideoCodecType::hevc, "hevc", nullptr, "yuv420p", "tv", "bt709"},
    {"hevcWithAlphaOpaque", VideoCodecType::hevcWithAlpha, "hevc", nullptr, "yuv420p", "tv", "bt709"},
    {"jpeg", VideoCodecType::jpeg, "mjpeg", nullptr, "yuvj420p", "pc", "bt470bg"},
    {"proRes422Proxy", VideoCodecType::proRes422Proxy, "prores", "Proxy", "yuv422p10le", "tv", "bt709"},
    {"proRes422LT", VideoCodecType::proRes422LT, "prores", "LT", "yuv422p10le", "tv", "bt709"},
    {"proRes422", VideoCodecType::proRes422, "prores", "Standard", "yuv422p10le", "tv", "bt709"},
    {"proRes422HQ", VideoCodecType::proRes422HQ, "prores", "HQ", "yuv422p10le", "tv", "bt709"},
    {"proRes4444", VideoCodecType::proRes4444, "prores", "4444", "yuva444p", "tv", "bt709"},
};

// Goes by the probed codec name, which the five ProRes rows share. The std::string makes this a
// comparison of text, not of pointers.
bool isProRes(const Codec& codec) { return std::string(codec.codecName) == "prores"; }

// Gives a missing tag a text of its own, so that one EXPECT_EQ can demand either a value or its
// absence.
std::string tag(const nlohmann::json& format, const char* key)
{
    // The probe may report no tags at all; the empty object then makes each key count as missing.
    const auto tags = format.value("tags", nlohmann::json::object());
    // Asks contains first, because indexing a const json object by a key it lacks is undefined.
    return tags.contains(key) ? tags[key].get<std::string>() : std::string("<none>");
}

// Leaves the other settings at their defaults. The alpha test depends on this: with the default
// for framesAreOpaque, HEVC with alpha is refused.
VideoSettings videoSettings(const VideoCodecType& codec, int width, int height)
{
    VideoSettings settings;
    settings.codec = codec;
    settings.width = width;
    settings.height = height;
    return settings;
}

// Declares the frames opaque, without which the hevcWithAlpha row would be refused and could not
// share the loops with the other codecs.
VideoSettings settingsFor(const Codec& codec, int width, int height)
{
    VideoSettings settings = videoSettings(codec.type, width, height);
    settings.framesAreOpaque = true;
    return settings;
}

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as empty text, just as an empty file does, so the tests list
// the folder as well.
std::string fileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A writer fed by hand, so a test can look at the disk while the movie is under way.
struct ManualMovie {
    // The members are initialised in this order, and the adaptor is built from the input, so the
    // input has to stay declared before it.
    AssetWriter writer;
    std::shared_ptr<platform::AssetWriterInput> input;
    platform::AssetWriterInputPixelBufferAdaptor adaptor;

    // Adds the input but does not start the writer: the caller calls startWriting() and checks its
    // result before the first append.
    explicit ManualMovie(const std::filesystem::path& path, int width = 64, int height = 48)
        : writer(path, FileType::quickTimeMovie),
          input(std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settingsFor(codecs[0], width, height))),
          adaptor(input, {width, height})
    {
        writer.add(input);
    }

    // Needs a started writer, since the pool is null until then. The index sets both the picture
    // and the time at 30 frames per second: index 6 is shown at 6/30 = 0.2 s.
    bool append(int index)
    {
        const auto buffer = adaptor.pixelBufferPool()->createPixelBuffer();
        fillFrame(*buffer, index);
        return adaptor.append(buffer, platform::MediaTime::make(index, 30));
    }

    // Turns the asynchronous finish into a blocking one. The callback holds a reference to the
    // local promise, so the wait is also what keeps that promise alive until it is used. There is
    // no time limit: a completion that is not called hangs the test.
    AssetWriter::Status finish()
    {
        std::promise<void> finished;
        writer.finishWriting([&finished] { finished.set_value(); });
        finished.get_future().wait();
        return writer.status();
    }
};

} // namespace

// Every container and codec pair that may be written, at an integral and a
// fractional frame rate, read back by ffprobe.
TEST(AssetWriterTest, WritesEveryContainerAndCodecAsProbedBack)
{
    vellora_testing::TemporaryFolder folder;
    for (const Container& container : containers) {
        for (const Codec& codec : codecs) {
            // ProRes is refused outside QuickTime. That leaves 9 codecs for mov and 4 each for mp4
            // and m4v: 17 pairs, or 51 movies over the three rates.
            if (isProRes(codec) && container.fileType != FileType::quickTimeMovie)
                continue;
            // The last rate is the slowest the writer accepts, one frame an hour.
            for (const double fps : {30.0, 29.97, 1.0 / 3600}) {
                // Only the 30 fps movies carry all four texts. The others pass an empty author and
                // description, which must come back as no tag rather than as an empty one.
                const bool allTexts = fps == 30.0;
                SCOPED_TRACE(std::string(container.name) + " " + codec.name + " " + std::to_string(fps));
                TestMovie movie;
                movie.fileType = container.fileType;
                movie.settings = settingsFor(codec, 64, 48);
                movie.framesPerSecond = fps;
                movie.metadata = {commonText(MetadataItem::commonKeyAuthor, allTexts ? "Ann Author" : ""),
                                  commonText(MetadataItem::commonKeyTitle, "Sunrise, day 2"),
                                  commonText(MetadataItem::commonKeyDescription, allTexts ? "Twelve frames" : ""),
                                  commonText(MetadataItem::commonKeySoftware, "Vellora test")};
                // The rate is part of the name, so the movies of one codec do not overwrite each
                // other: to_string gives 30.000000, 29.970000 and 0.000278.
                const auto path = folder.path() / (std::string(codec.name) + std::to_string(fps) + "." + container.name);
                // An empty string means success; otherwise the returned text shows up in the
                // failure message.
                ASSERT_EQ(writeTestMovie(path, movie), "");

                const nlohmann::json probe = probeMovie(path);
                // Stops here if the probe yielded nothing, before the const json is indexed by a
                // key it may lack.
                ASSERT_TRUE(probe.contains("streams"));
                ASSERT_EQ(probe["streams"].size(), 1u);
                const auto& stream = probe["streams"][0];
                EXPECT_EQ(stream["codec_name"], codec.codecName);
                if (codec.profile) {
                    EXPECT_EQ(stream["profile"], codec.profile);
                }
                // Both HEVC rows must carry this sample entry tag, in each of the containers.
                if (codec.type == VideoCodecType::hevc || codec.type == VideoCodecType::hevcWithAlpha) {
                    EXPECT_EQ(stream["codec_tag_string"], "hvc1");
                }
                // rfind from position 0 can match only at the start, which makes this a "starts
                // with" test.
                EXPECT_EQ(stream["pix_fmt"].get<std::string>().rfind(codec.pixelFormat, 0), 0u) << stream["pix_fmt"];
                EXPECT_EQ(stream["width"], 64);
                EXPECT_EQ(stream["height"], 48);
                EXPECT_EQ(stream["color_range"], codec.colourRange);
                EXPECT_EQ(stream["color_space"], codec.matrix);
                EXPECT_EQ(stream["color_primaries"], "bt709");
                EXPECT_EQ(stream["color_transfer"], "bt709");

                const auto& frames = probe["frames"];
                ASSERT_EQ(frames.size(), 12u);
                // Frame k is due at k / fps: the last one, k = 11, at about 0.36704 s for 29.97
                // fps and at 39600 s for one frame an hour. The tolerance is the same 10
                // microseconds for both, so times that drift or are rounded to a coarse clock
                // fail.
                for (std::size_t k = 0; k < frames.size(); ++k)
                    EXPECT_NEAR(std::stod(frames[k]["pts_time"].get<std::string>()), static_cast<double>(k) / fps, 1e-5) << k;

                const auto& format = probe["format"];
                EXPECT_EQ(tag(format, "major_brand"), container.majorBrand);
                EXPECT_EQ(tag(format, "title"), "Sunrise, day 2");
                EXPECT_EQ(tag(format, "software"), "Vellora test");
                EXPECT_EQ(tag(format, "author"), allTexts ? "Ann Author" : "<none>");
                EXPECT_EQ(tag(format, "description"), allTexts ? "Twelve frames" : "<none>");
            }
        }
    }
}

// Chroma subsampling decides which sides lose a pixel. From 1001 x 721, H.264 and HEVC (4:2:0)
// come out as 1000 x 720, ProRes 422 halves chroma only across and gives 1000 x 721, and ProRes
// 4444 keeps 1001 x 721.
TEST(AssetWriterTest, OddSizesWritePlayableMoviesInEveryCodec)
{
    vellora_testing::TemporaryFolder folder;
    for (const Codec& codec : codecs) {
        SCOPED_TRACE(codec.name);
        TestMovie movie;
        movie.settings = settingsFor(codec, 1001, 721);
        movie.frameCount = 2;
        const auto path = folder.path() / (std::string(codec.name) + ".mov");
        ASSERT_EQ(writeTestMovie(path, movie), "");
        const nlohmann::json probe = probeMovie(path);
        ASSERT_TRUE(probe.contains("frames"));
        EXPECT_EQ(probe["frames"].size(), 2u);
        const auto& stream = probe["streams"][0];
        const bool subsampled = std::string(codec.pixelFormat).find("420") != std::string::npos
            || std::string(codec.pixelFormat).find("422") != std::string::npos;
        const bool evenHeight = codec.type == VideoCodecType::h264 || codec.type == VideoCodecType::hevc
            || codec.type == VideoCodecType::hevcWithAlpha;
        // JPEG's "yuvj420p" counts as subsampled too, yet its odd width is kept, so it needs this
        // exception.
        const bool keepsOddJpeg = codec.type == VideoCodecType::jpeg;
        EXPECT_EQ(stream["width"], subsampled && !keepsOddJpeg ? 1000 : 1001);
        EXPECT_EQ(stream["height"], evenHeight ? 720 : 721);
    }
}

TEST(AssetWriterTest, HevcWithAlphaNeedsOpaqueFrames)
{
    vellora_testing::TemporaryFolder folder;
    AssetWriter writer(folder.path() / "alpha.mov", FileType::quickTimeMovie);
    VideoSettings settings = videoSettings(VideoCodecType::hevcWithAlpha, 64, 48);
    EXPECT_FALSE(writer.canApplyOutputSettings(settings, platform::MediaType::video));
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settings);
    EXPECT_FALSE(writer.canAdd(*input));
    // Added in spite of canAdd's answer, to show that the refusal then surfaces in startWriting(),
    // before any file appears at the movie's path.
    writer.add(input);
    EXPECT_FALSE(writer.startWriting());
    EXPECT_EQ(writer.error(), "Invalid video settings");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "alpha.mov"));

    settings.framesAreOpaque = true;
    EXPECT_TRUE(writer.canApplyOutputSettings(settings, platform::MediaType::video));
}

// Asks the writer about settings without starting it. Most cases sit just on either side of a
// limit, so a limit that shifts shows up here.
TEST(AssetWriterTest, RefusesSettingsItCannotWrite)
{
    vellora_testing::TemporaryFolder folder;
    AssetWriter mp4(folder.path() / "a.mp4", FileType::mpeg4);
    EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::proRes422, 64, 48), platform::MediaType::video));
    EXPECT_TRUE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::jpeg, 64, 48), platform::MediaType::video));
    EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::h264, 0, 48), platform::MediaType::video));
    // Sizes the encoders refuse when they open: FFmpeg's picture-size rule for
    // all, sides below 16 for HEVC.
    for (const auto codec : {VideoCodecType::h264, VideoCodecType::hevc, VideoCodecType::jpeg}) {
        EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(codec, 16384, 16384), platform::MediaType::video));
        // The same 16384 width passes with a lower height, so it is the picture as a whole that is
        // too large above, not its side.
        EXPECT_TRUE(mp4.canApplyOutputSettings(videoSettings(codec, 16384, 16000), platform::MediaType::video));
    }
    EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::hevc, 64, 15), platform::MediaType::video));
    // An odd side is first rounded down to even, so 15 counts as 14 and falls below 16.
    EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::hevc, 15, 64), platform::MediaType::video)) << "14 once even";
    EXPECT_TRUE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::hevc, 18, 16), platform::MediaType::video));
    EXPECT_TRUE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::h264, 2, 2), platform::MediaType::video));
    // Rates from one frame an hour to 240 only.
    for (const double refused : {240.5, 1e-5}) {
        VideoSettings outside = videoSettings(VideoCodecType::h264, 64, 48);
        // 240.5 is just over the top; 1e-5 is one frame in 100000 s, well below 1/3600 (about
        // 0.00028).
        outside.expectedSourceFrameRate = refused;
        EXPECT_FALSE(mp4.canApplyOutputSettings(outside, platform::MediaType::video)) << refused;
    }
    // Missing settings are refused, and so are good video settings offered for audio. A file type
    // that holds no movie fails earlier, in the constructor.
    EXPECT_FALSE(mp4.canApplyOutputSettings(std::nullopt, platform::MediaType::video));
    EXPECT_FALSE(mp4.canApplyOutputSettings(videoSettings(VideoCodecType::h264, 64, 48), platform::MediaType::audio));
    EXPECT_THROW(AssetWriter(folder.path() / "a.wav", FileType::wave), platform::MediaError);
}

TEST(AssetWriterTest, ARefusalSaysWhatIsWrongAndTheEncoderIsAskedQuietly)
{
    VideoSettings transparent = videoSettings(VideoCodecType::hevcWithAlpha, 64, 48);
    transparent.framesAreOpaque = false;
    VideoSettings slow = videoSettings(VideoCodecType::h264, 64, 48);
    slow.expectedSourceFrameRate = 1e-5;
    const struct {
        VideoSettings settings;
        FileType fileType;
        // No value means the settings are accepted. The 4096 x 16 HEVC case is the accepted
        // neighbour of the refused 8192 x 16.
        std::optional<std::string> refusal;
    } cases[] = {
        // Sizes only the encoder itself refuses, once it opens.
        {videoSettings(VideoCodecType::hevc, 16384, 16), FileType::mpeg4, "the HEVC encoder does not open on frames of 16384 x 16 pixels"},
        {videoSettings(VideoCodecType::hevc, 8192, 16), FileType::appleM4V, "the HEVC encoder does not open on frames of 8192 x 16 pixels"},
        {videoSettings(VideoCodecType::hevc, 16, 16384), FileType::quickTimeMovie, "the HEVC encoder does not open on frames of 16 x 16384 pixels"},
        {transparent, FileType::quickTimeMovie, "HEVC (alpha) cannot keep a transparent background; choose ProRes 4444 for "
                                                "transparency, or a black or white background"},
        {videoSettings(VideoCodecType::h264, 1, 2), FileType::mpeg4, "a movie's frames are 2 to 16384 pixels a side, not 1 x 2"},
        {videoSettings(VideoCodecType::hevc, 64, 15), FileType::mpeg4, "the HEVC encoder takes no frames of 64 x 15 pixels"},
        {videoSettings(VideoCodecType::proRes4444, 64, 48), FileType::mpeg4, "ProRes is written in QuickTime movies only"},
        {slow, FileType::mpeg4, "the frame rate must be from one frame an hour (1/3600) to 240 frames per second"},
        {videoSettings(VideoCodecType::hevc, 4096, 16), FileType::mpeg4, std::nullopt},
        {videoSettings(VideoCodecType::proRes4444, 64, 48), FileType::quickTimeMovie, std::nullopt},
    };
    for (const auto& [settings, fileType, refusal] : cases) {
        SCOPED_TRACE(std::string(settings.codec.rawText()) + " " + std::to_string(settings.width) + " x " + std::to_string(settings.height));
        // The path is empty because a refusal is worked out from the settings and file type alone.
        const AssetWriter writer({}, fileType);
        // Capturing starts after the writer is built, so only output from the question itself
        // counts. Each capture has to be ended by GetCapturedStderr before the next case, as gtest
        // allows one at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(writer.settingsRefusal(settings), refusal);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// Whatever is at the movie's path (nothing, the empty file that reserved a
// free name, an older movie, a symbolic link) stays there until the new movie
// is complete, then is replaced in one step; a link's target is never touched.
TEST(AssetWriterTest, TakesTheMoviesPlaceOnlyOnceComplete)
{
    struct Case {
        const char* name;
        const char* existing;  // contents of a file already at the path; none for nothing
        bool symbolicLink;     // the path is a link to a file holding `existing`
    };
    const Case cases[] = {
        {"nothing", nullptr, false},
        {"reservation", "", false},
        {"older movie", "an older movie", false},
        {"link", "the link's target", true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        vellora_testing::TemporaryFolder folder;
        const auto path = folder.path() / "movie.mov";
        const auto target = folder.path() / "target";
        if (testCase.symbolicLink) {
            folder.write("target", testCase.existing);
            std::filesystem::create_symlink(target, path);
        } else if (testCase.existing) {
            folder.write("movie.mov", testCase.existing);
        }
        // Taken before the writer exists: 0 names for "nothing", 1 for the two plain files, 2 for
        // the link and its target.
        const auto entriesBefore = folderEntries(folder.path());

        ManualMovie movie(path);
        ASSERT_TRUE(movie.writer.startWriting());
        for (int index = 0; index < 12; ++index)
            ASSERT_TRUE(movie.append(index));
        const auto entriesWhileWriting = folderEntries(folder.path());
        // The unfinished movie is one extra entry beside the others, under a name of its own.
        EXPECT_EQ(entriesWhileWriting.size(), entriesBefore.size() + 1);
        // Reading through the link would show the target, which is checked at the end instead.
        if (testCase.existing && !testCase.symbolicLink) {
            EXPECT_EQ(fileText(path), testCase.existing);
        }
        EXPECT_EQ(std::filesystem::is_symlink(path), testCase.symbolicLink);

        ASSERT_EQ(movie.finish(), AssetWriter::Status::completed);
        // The extra entry must be gone again, moved to the movie's name rather than copied and
        // left behind.
        const std::vector<std::string> expectedEntries = testCase.symbolicLink ? std::vector<std::string>{"movie.mov", "target"}
                                                                               : std::vector<std::string>{"movie.mov"};
        EXPECT_EQ(folderEntries(folder.path()), expectedEntries);
        // symlink_status does not follow links, so a link still pointing to a regular file would
        // fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(probeMovie(path)["frames"].size(), 12u);
        if (testCase.symbolicLink) {
            EXPECT_EQ(fileText(target), testCase.existing);
        }
    }
}

// A folder in the way is never replaced: writing fails at once and leaves it as it was.
TEST(AssetWriterTest, RefusesAFolderInTheMoviesPlace)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.path() / "movie.mov";
    folder.write("movie.mov/inside.txt", "kept");
    ManualMovie movie(path);
    EXPECT_FALSE(movie.writer.startWriting());
    EXPECT_EQ(movie.writer.status(), AssetWriter::Status::failed);
    // This is the system's text for EISDIR, so the error gives the real cause and not just that
    // writing failed.
    EXPECT_NE(movie.writer.error().value_or("").find("Is a directory"), std::string::npos) << movie.writer.error().value_or("");
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"movie.mov"});
    EXPECT_EQ(fileText(path / "inside.txt"), "kept");
}

TEST(AssetWriterTest, PoolExistsOnceWritingStarts)
{
    vellora_testing::TemporaryFolder folder;
    AssetWriter writer(folder.path() / "pool.mov", FileType::quickTimeMovie);
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settingsFor(codecs[0], 64, 48));
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {64, 48});
    writer.add(input);
    EXPECT_EQ(adaptor.pixelBufferPool(), nullptr);
    ASSERT_TRUE(writer.startWriting());
    ASSERT_NE(adaptor.pixelBufferPool(), nullptr);
    const auto buffer = adaptor.pixelBufferPool()->createPixelBuffer();
    EXPECT_EQ(buffer->width(), 64);
    EXPECT_EQ(buffer->bytesPerRow() % 64, 0u);
}

// Fed from the input's own thread, as an export does; the block cancels
// half-way. The movie that was there before stays.
TEST(AssetWriterTest, CancelHalfWayStopsAtOnceAndRemovesTheFile)
{
    vellora_testing::TemporaryFolder folder;
    // Gives the path something to lose: cancelling must bring back neither an empty folder nor a
    // half-written movie.
    const auto path = folder.write("cancelled.mov", "the movie before");
    AssetWriter writer(path, FileType::quickTimeMovie);
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settingsFor(codecs[0], 160, 120));
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {160, 120});
    writer.add(input);
    ASSERT_TRUE(writer.startWriting());
    EXPECT_EQ(folderEntries(folder.path()).size(), 2u);

    // The block runs on the input's thread while the test reads these from its own, hence the
    // atomics.
    std::atomic<int> appended = 0;
    std::atomic<int> callsAfterCancel = 0;
    std::atomic<bool> cancelled = false;
    std::promise<void> cancelledSignal;
    // The block feeds frames for as long as the input is ready, then returns and is called again
    // when there is room for more.
    input->requestMediaDataWhenReady([&] {
        if (cancelled) {
            ++callsAfterCancel;
            return;
        }
        while (input->isReadyForMoreMediaData()) {
            // Frames 0 to 5 are in by now. Cancelling happens inside the block, on the feeding
            // thread itself, so cancelWriting() must not wait for the block to return.
            if (appended == 6) {
                writer.cancelWriting();
                cancelled = true;
                cancelledSignal.set_value();
                // An append after the cancel has to be turned down, while the pool can still be
                // asked for a buffer.
                EXPECT_FALSE(adaptor.append(adaptor.pixelBufferPool()->createPixelBuffer(), platform::MediaTime::make(7, 30)));
                return;
            }
            const auto buffer = adaptor.pixelBufferPool()->createPixelBuffer();
            fillFrame(*buffer, appended);
            adaptor.append(buffer, platform::MediaTime::make(appended, 30));
            ++appended;
        }
    });
    // The time limit turns a stuck feeder into a failed test instead of a hang.
    ASSERT_EQ(cancelledSignal.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(writer.status(), AssetWriter::Status::cancelled);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"cancelled.mov"});
    EXPECT_EQ(fileText(path), "the movie before");
    EXPECT_FALSE(input->isReadyForMoreMediaData());
    input.reset();  // joins the feeder
    EXPECT_EQ(callsAfterCancel, 0);
    EXPECT_EQ(appended, 6);
}

// A file that cannot grow past 64 KiB makes the muxer fail after a few
// frames. The movie that was there before stays.
TEST(AssetWriterTest, WriteErrorMidWayFailsTheWriterWithoutHangingItsCaller)
{
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.write("full.mov", "the movie before");
    AssetWriter writer(path, FileType::quickTimeMovie);
    // ProRes 422 HQ yields large frames, so the size limit is reached well within the 200 frames
    // tried.
    auto input = std::make_shared<platform::AssetWriterInput>(platform::MediaType::video, settingsFor(codecs[7], 320, 240));
    platform::AssetWriterInputPixelBufferAdaptor adaptor(input, {320, 240});
    writer.add(input);
    std::promise<void> failed;
    // A promise can be set only once, so this also relies on the handler being called a single
    // time.
    writer.setFailureHandler([&failed] { failed.set_value(); });

    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which the
    // writer can then report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previousLimit{};
    ::getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    // Lowers only the soft limit, which may be raised again up to the untouched hard one. The
    // limit holds for the whole process, so it also applies to files written on other threads.
    limit.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);

    ASSERT_TRUE(writer.startWriting());
    int appended = 0;
    // Frames may still be accepted after the limit is hit, until the failure becomes known;
    // append() then returns false and ends the loop.
    for (; appended < 200; ++appended) {
        const auto buffer = adaptor.pixelBufferPool()->createPixelBuffer();
        fillFrame(*buffer, appended);
        if (!adaptor.append(buffer, platform::MediaTime::make(appended, 30)))
            break;
    }
    // Kept in a variable and asserted later, because a failed ASSERT returns at once and would
    // leave the limit in force for later tests.
    const bool failedInTime = failed.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    // Restored after the limit, so that at no point is the low limit combined with the signal's
    // default action.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(failedInTime);
    EXPECT_LT(appended, 200);
    EXPECT_EQ(writer.status(), AssetWriter::Status::failed);
    ASSERT_TRUE(writer.error().has_value());
    // The system's text for EFBIG.
    EXPECT_NE(writer.error()->find("File too large"), std::string::npos) << *writer.error();
    EXPECT_NE(writer.error()->find(path.string()), std::string::npos) << "names the movie: " << *writer.error();
    EXPECT_FALSE(input->isReadyForMoreMediaData());
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"full.mov"});
    EXPECT_EQ(fileText(path), "the movie before");
    std::promise<void> completion;
    // Finishing a writer that has already failed must still call back, or a caller waiting for
    // completion would hang.
    writer.finishWriting([&completion] { completion.set_value(); });
    EXPECT_EQ(completion.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}
