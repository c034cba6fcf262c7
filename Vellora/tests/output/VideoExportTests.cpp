/*
 * Exports generated timelapses to real movie files and reads them back to check codecs, frame
 * times, tags and pixels. The fixture holds one timelapse and one temporary folder: addFrames
 * writes the pictures and sets up a video export, encode and setMovie change its settings, and
 * runExport launches an exporter and turns the event loop until the end handler runs. Frames come
 * first in a test, because addFrames also sets the destination. Other tests cover refused
 * settings, cancelling, unreadable frames and a full disk, comparing the final state and the
 * destination folder with what should remain.
 */
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/ExportFramePipeline.h"
#include "Vellora/output/FileWritingProcess.h"
#include "Vellora/tests/output/FolderItems.h"
#include "Vellora/tests/output/OutputTestFixtures.h"

#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "Platform/foundation/URLPath.h"
#include "testing/CutWithEndMarker.h"
#include "testing/EventLoop.h"
#include "testing/MovieProbe.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <sys/mount.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using vellora::ContentEncoding;
using vellora::ContentExporter;
using vellora::FileWritingProcess;
using vellora::ProcessState;
using vellora::ProcessStateData;
using vellora::Timelapse;
using vellora::TimelapseExport;
using vellora::TimelapseFrame;
using Status = ProcessStateData::Status;
using vellora_testing::folderItems;

namespace fs = std::filesystem;

namespace {

std::string tag(const nlohmann::json& format, const char* key)
{
    // A missing key gives a marker text, so a tag that was not written can be told from one
    // written empty.
    const auto tags = format.value("tags", nlohmann::json::object());
    return tags.contains(key) ? tags[key].get<std::string>() : std::string("<none>");
}

// The frame at `index` of a movie as RGBA bytes.
QByteArray decodedFrame(const fs::path& movie, int width, int height)
{
    // Takes the first frame, as raw RGBA on the decoder's standard output. A timeout after 60
    // seconds or a non-zero exit code gives an empty array.
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), QString::fromStdString(movie.string()),
                                             QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                             QStringLiteral("-pix_fmt"), QStringLiteral("rgba"), QStringLiteral("-")});
    if (!decoder.waitForFinished(60000) || decoder.exitCode() != 0)
        return {};
    const auto bytes = decoder.readAllStandardOutput();
    // The byte count must match exactly, for instance 128 x 96 x 4 = 49152, because callers index
    // into the data by width and height. The cast widens the product before it is multiplied.
    return bytes.size() == static_cast<qsizetype>(width) * height * 4 ? bytes : QByteArray();
}

struct ExportEnd {
    // Read after the event loop has run a little longer, to be set beside the snapshot taken
    // inside the end handler.
    ProcessStateData data;
    // The status the end handler saw: the final one, never a later correction.
    Status statusAtEnd = Status::configuring;
    // Whether the exporter already accepts a new job while its end handler is running.
    bool canLaunchAtEnd = false;
};

class VideoExportTest : public testing::Test {
protected:
    // Frames with a horizontal ramp and a colour of their own; the ones listed
    // as broken are not images.
    void addFrames(int count, int width, int height, const std::vector<int>& broken = {})
    {
        std::vector<TimelapseFrame> frames;
        fs::create_directories(folder.path() / "in");
        for (int i = 0; i < count; ++i) {
            const auto name = "in/f" + std::to_string(i) + ".png";
            if (std::find(broken.begin(), broken.end(), i) != broken.end()) {
                // The name still ends in .png, so the failure comes from the content and not from
                // the extension.
                folder.write(name, "not a picture");
            } else {
                QImage image(width, height, QImage::Format_RGB32);
                for (int y = 0; y < height; ++y) {
                    // Red rises with x and green with y; green is also shifted by 20 a frame, so
                    // the top row of frame 3 has green 60. The remainder keeps it within a byte.
                    for (int x = 0; x < width; ++x)
                        image.setPixel(x, y, qRgb(x * 255 / width, (y * 255 / height + 20 * i) % 256, 120));
                }
                image.save(QString::fromStdString((folder.path() / name).string()));
            }
            frames.emplace_back(platform::fileURL(folder.path() / name));
        }
        // Appends to what the timelapse already holds, so a second call adds to the earlier frames
        // rather than replacing them.
        timelapse->appendFrames(frames);
        TimelapseExport exportSettings;
        exportSettings.content = TimelapseExport::Content::video;
        exportSettings.destinationURL = platform::fileURL(destination());
        timelapse->setExport(exportSettings);
    }

    void encode(const std::function<void(ContentEncoding&)>& change)
    {
        // The change is made to a copy, so it reaches the timelapse only through setEdition, and
        // settings the callback does not touch are kept.
        auto edition = timelapse->edition();
        change(edition.contentEncoding);
        timelapse->setEdition(edition);
    }

    // The movie's file name and encoding for the next export.
    void setMovie(const QString& name, ContentEncoding::VideoType videoType, ContentEncoding::VideoCodec codec, double fps)
    {
        auto exportSettings = timelapse->timelapseExport();
        exportSettings.filename = name;
        timelapse->setExport(exportSettings);
        encode([&](ContentEncoding& encoding) {
            encoding.videoType = videoType;
            encoding.codecType = codec;
            encoding.fps = fps;
        });
    }

    fs::path destination() const { return folder.path() / "out"; }

    // Runs one export to its end. The optional callback is called after the launch and before the
    // wait, so it has to turn the event loop itself if it wants to see progress.
    ExportEnd runExport(const std::function<void(ContentExporter&)>& whileRunning = {})
    {
        const auto exporter = ContentExporter::make(timelapse);
        ExportEnd end;
        bool ended = false;
        // The handler records the state at the moment it is called, so a status that changes
        // afterwards shows up as a difference from end.data.
        exporter->launchExport([&] {
            end.statusAtEnd = exporter->state().status;
            end.canLaunchAtEnd = exporter->canLaunchExport();
            ended = true;
        });
        if (whileRunning)
            whileRunning(*exporter);
        EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return ended; }, 120000)) << "the export never ended";
        // The condition is never true, so this turns the event loop for 20 ms and lets late
        // updates arrive before the final state is read.
        vellora_testing::processEventsUntil([] { return false; }, 20);
        end.data = exporter->state();
        return end;
    }

    vellora_testing::TemporaryFolder folder;
    // Not const, because one test swaps in an empty timelapse for each of its cases.
    std::shared_ptr<Timelapse> timelapse = std::make_shared<Timelapse>();
};

struct ExpectedCodec {
    ContentEncoding::VideoCodec codec;
    const char* codecName;
    const char* profile; // ProRes only
    // Set where the width is rounded down to an even number: 101 becomes 100. The JPEG and ProRes
    // 4444 rows keep 101.
    bool evenWidth;
};

const std::vector<ExpectedCodec> expectedCodecs{
    {ContentEncoding::VideoCodec::h264, "h264", nullptr, true},
    {ContentEncoding::VideoCodec::hevc, "hevc", nullptr, true},
    {ContentEncoding::VideoCodec::hevcWithAlpha, "hevc", nullptr, true},
    {ContentEncoding::VideoCodec::jpeg, "mjpeg", nullptr, false},
    {ContentEncoding::VideoCodec::proRes422, "prores", "Standard", true},
    {ContentEncoding::VideoCodec::proRes422LT, "prores", "LT", true},
    {ContentEncoding::VideoCodec::proRes422HQ, "prores", "HQ", true},
    {ContentEncoding::VideoCodec::proRes422Proxy, "prores", "Proxy", true},
    {ContentEncoding::VideoCodec::proRes4444, "prores", "4444", false},
};

TEST_F(VideoExportTest, EveryContainerAndCodecWritesTheFramesAtTheirTimes)
{
    // 101 x 75 frames: the output height is made even (74) and the width too
    // for the subsampled codecs.
    addFrames(10, 101, 75);
    auto edition = timelapse->edition();
    // White space alone counts as no author, so no tag is expected below, while the title keeps
    // its outer spaces: blankness is tested but the text is not trimmed.
    edition.metadataInfo.author = QStringLiteral("  \n");
    edition.metadataInfo.title = QStringLiteral(" Sunrise ");
    edition.metadataInfo.software = QStringLiteral("Vellora test");
    timelapse->setEdition(edition);

    for (const auto videoType : ContentEncoding::VideoType::allCases()) {
        for (const auto& expected : expectedCodecs) {
            // ProRes is written only into MOV. In another container the export still completes,
            // but as H.264, which also brings the even width.
            const bool proResRefused = videoType != ContentEncoding::VideoType::mov && std::string(expected.codecName) == "prores";
            for (const double fps : {30.0, 24.0}) {
                // The second rate is tried with one combination, H.264 in MP4; the others run at
                // 30 only.
                if (fps == 24 && (videoType != ContentEncoding::VideoType::mp4 || expected.codec != ContentEncoding::VideoCodec::h264))
                    continue;
                const auto name = videoType.rawValue() + u'-' + ContentEncoding::VideoCodec(expected.codec).rawValue() + u'-' + QString::number(fps);
                SCOPED_TRACE(name.toStdString());
                setMovie(name, videoType, expected.codec, fps);
                const auto end = runExport();
                ASSERT_EQ(end.data.status, Status::completed) << (end.data.errors.empty() ? QString() : end.data.errorDescriptions().front()).toStdString();
                EXPECT_EQ(end.statusAtEnd, Status::completed);
                EXPECT_NEAR(end.data.progress, 1.0, 1e-9);
                ASSERT_TRUE(end.data.videoFileURL);
                const auto path = platform::filePath(*end.data.videoFileURL);
                // The extension comes from the container's own value in lower case.
                EXPECT_EQ(path.filename().string(), name.toStdString() + "." + videoType.rawValue().toLower().toStdString());

                const auto probe = probeMovie(path);
                ASSERT_TRUE(probe.contains("streams"));
                ASSERT_EQ(probe["streams"].size(), 1U);
                const auto& stream = probe["streams"][0];
                EXPECT_EQ(stream["codec_name"], proResRefused ? "h264" : expected.codecName);
                if (expected.profile && !proResRefused) {
                    EXPECT_EQ(stream["profile"], expected.profile);
                }
                EXPECT_EQ(stream["width"], expected.evenWidth || proResRefused ? 100 : 101);
                EXPECT_EQ(stream["height"], 74);
                EXPECT_EQ(stream["color_primaries"], "bt709");
                EXPECT_EQ(stream["color_transfer"], "bt709");

                const auto& frames = probe["frames"];
                ASSERT_EQ(frames.size(), 10U);
                // Frame k belongs at k / fps, so at 24 fps frame 3 is at 0.125 s. The tolerance
                // matches the six decimals in which the time is printed.
                for (std::size_t k = 0; k < frames.size(); ++k)
                    EXPECT_NEAR(std::stod(frames[k]["pts_time"].get<std::string>()), static_cast<double>(k) / fps, 1e-6) << k;

                const auto& format = probe["format"];
                EXPECT_EQ(tag(format, "title"), " Sunrise ");
                EXPECT_EQ(tag(format, "software"), "Vellora test");
                EXPECT_EQ(tag(format, "author"), "<none>");
                EXPECT_EQ(tag(format, "description"), "<none>");
            }
        }
    }
}

TEST_F(VideoExportTest, EveryFrameSurvivesAtTheExtremeRatesInEveryCodec)
{
    // Frame times in the rate's own time base: no frame goes before zero at
    // a frame every 100 s, 240 fps reads back as 240, 23.976 as 2997/125.
    addFrames(4, 64, 48);
    const std::pair<double, const char*> rates[] = {{1.0 / 3600, "1/3600"}, {0.01, "1/100"}, {23.976, "2997/125"}, {240.0, "240/1"}};
    for (const auto& expected : expectedCodecs) {
        if (expected.codec == ContentEncoding::VideoCodec::hevcWithAlpha)
            continue; // written as HEVC
        for (const auto& [fps, rate] : rates) {
            const auto name = ContentEncoding::VideoCodec(expected.codec).rawValue() + u'-' + QString::number(fps);
            SCOPED_TRACE(name.toStdString());
            setMovie(name, ContentEncoding::VideoType::mov, expected.codec, fps);
            const auto end = runExport();
            ASSERT_EQ(end.data.status, Status::completed) << (end.data.errors.empty() ? QString() : end.data.errorDescriptions().front()).toStdString();
            const auto probe = probeMovie(platform::filePath(*end.data.videoFileURL));
            ASSERT_TRUE(probe.contains("frames"));
            const auto& frames = probe["frames"];
            ASSERT_EQ(frames.size(), 4u) << "every frame is decoded";
            // Whole units of the track's time base, read exactly (the printed
            // times have six decimals only).
            const auto timeBase = QString::fromStdString(probe["streams"][0]["time_base"].get<std::string>()).split(u'/');
            // The time base is a fraction such as 1/600, split into its two numbers; the indexing
            // below needs both.
            ASSERT_EQ(timeBase.size(), 2);
            for (std::size_t k = 0; k < frames.size(); ++k) {
                // A frame's time is its pts multiplied by the time base: with 1/600, a pts of 1200
                // is 2 s.
                const double seconds = frames[k]["pts"].get<double>() * timeBase[0].toDouble() / timeBase[1].toDouble();
                // The tolerance grows with the time, because rounding does: at a frame an hour,
                // frame 3 is at 10800 s and may be off by about 0.00001 s.
                EXPECT_NEAR(seconds, static_cast<double>(k) / fps, 1e-9 * (1 + static_cast<double>(k) / fps)) << k;
            }
            EXPECT_EQ(probe["streams"][0]["avg_frame_rate"], rate);
        }
    }
}

TEST_F(VideoExportTest, AtAFrameAnHourEveryContainerAndCodecTimesEveryFrameQuietly)
{
    // Enough frames for the reordering offsets and the length of a track
    // to outgrow what readers and the QuickTime header take.
    constexpr int frameCount = 120;
    // The last of these frames is at 119 x 3600 = 428400 s, almost five days in.
    addFrames(frameCount, 64, 48);
    for (const auto videoType : ContentEncoding::VideoType::allCases()) {
        // Goes through the codecs the container itself lists, so no combination here depends on
        // falling back to another codec.
        for (const auto codec : ContentEncoding::VideoType(videoType).supportedCodecs()) {
            const auto name = ContentEncoding::VideoType(videoType).rawValue() + u'-' + codec.rawValue();
            SCOPED_TRACE(name.toStdString());
            setMovie(name, videoType, codec, 1.0 / 3600);
            // GoogleTest allows one capture of a stream at a time, so this one is ended right
            // after the export, before the next round begins another.
            testing::internal::CaptureStderr();
            const auto end = runExport();
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the console stays quiet";
            EXPECT_EQ(end.data.status, Status::completed) << (end.data.errors.empty() ? QString() : end.data.errorDescriptions().front()).toStdString();
            const auto probe = end.data.videoFileURL ? probeMovie(platform::filePath(*end.data.videoFileURL)) : nlohmann::json::object();
            const auto frames = probe.value("frames", nlohmann::json::array());
            const auto timeBase = QString::fromStdString(probe.contains("streams") ? probe["streams"][0].value("time_base", "") : "").split(u'/');
            // Records the failure and goes on to the next combination, where an ASSERT would end
            // the whole test. It also guards the indexing of timeBase below.
            if (frames.size() != static_cast<std::size_t>(frameCount) || timeBase.size() != 2) {
                ADD_FAILURE() << frames.size() << " of " << frameCount << " frames decoded";
                continue;
            }
            for (std::size_t k = 0; k < frames.size(); ++k) {
                const double seconds = frames[k]["pts"].get<double>() * timeBase[0].toDouble() / timeBase[1].toDouble();
                // Compared exactly: a whole number of hours must come out without any rounding.
                EXPECT_EQ(seconds, 3600.0 * static_cast<double>(k)) << k;
            }
        }
    }
}

TEST_F(VideoExportTest, ASizeNoEncoderTakesIsRefusedBeforeAnyFrameIsDrawn)
{
    addFrames(2, 64, 48);
    // With deflickering on, not even a luminance is read first.
    auto edition = timelapse->edition();
    // This also turns originalLuminances into evidence: had any frame been measured, the list
    // would not be empty at the end.
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    timelapse->setEdition(edition);
    struct Refused {
        ContentEncoding::VideoCodec codec;
        int width;
        int height;
        // A part of the expected message, looked for anywhere in the description.
        std::string reason;
    };
    std::vector<Refused> cases;
    for (const auto& expected : expectedCodecs)
        cases.push_back({expected.codec, 16384, 16384, "encoder takes no frames of 16384 x 16384 pixels"});
    // Sizes only the encoder itself refuses once it opens.
    for (const auto& [width, height] : {std::pair{16384, 16}, {8192, 16}, {16, 16384}}) {
        cases.push_back({ContentEncoding::VideoCodec::hevc, width, height,
                         "the HEVC encoder does not open on frames of " + std::to_string(width) + " x " + std::to_string(height) + " pixels"});
    }
    cases.push_back({ContentEncoding::VideoCodec::h264, 1, 2, "a movie's frames are 2 to 16384 pixels a side, not 1 x 2"});
    for (const auto& [codec, width, height, reason] : cases) {
        SCOPED_TRACE(ContentEncoding::VideoCodec(codec).rawValue().toStdString() + " " + reason);
        encode([&](ContentEncoding& encoding) {
            encoding.codecType = codec;
            // The output size comes from this setting, so the source frames stay 64 x 48 even when
            // 16384 x 16384 is asked for.
            encoding.resolution = ContentEncoding::Resolution::custom(width, height);
        });
        const auto end = runExport();
        EXPECT_EQ(end.data.status, Status::failed);
        ASSERT_FALSE(end.data.errors.empty());
        const auto description = end.data.errorDescriptions().front().toStdString();
        // Searching backwards from position 0 can match only there, so this checks that the
        // description starts with the prefix.
        EXPECT_EQ(description.rfind("Invalid video settings: ", 0), 0u) << description;
        EXPECT_NE(description.find(reason), std::string::npos) << description;
        EXPECT_EQ(end.data.progress, 0.0) << "no frame was drawn";
        EXPECT_TRUE(end.data.originalLuminances.isEmpty()) << "no frame was read";
        EXPECT_TRUE(folderItems(destination()).empty());
    }
}

TEST_F(VideoExportTest, ARateSlowerThanAFrameAnHourIsRefusedBeforeAnyFrameIsRead)
{
    // Only settings made in code can hold such a rate: decoding refuses it.
    // The muxer cannot time 5e-6, which would fail only once every frame is
    // drawn; it still times 1e-5.
    addFrames(2, 64, 48);
    // Both rates lie below 1/3600, about 0.00028, so both must meet the same refusal, including
    // the one the muxer could still time.
    for (const double fps : {5e-6, 1e-5}) {
        SCOPED_TRACE(fps);
        auto edition = timelapse->edition();
        edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
        edition.contentEncoding.fps = fps;
        timelapse->setEdition(edition);
        const auto end = runExport();
        EXPECT_EQ(end.data.status, Status::failed);
        ASSERT_FALSE(end.data.errors.empty());
        EXPECT_EQ(end.data.errorDescriptions().front(),
            QStringLiteral("Invalid video settings: the frame rate must be from one frame an hour (1/3600) to 240 frames per second"));
        EXPECT_EQ(end.data.progress, 0.0);
        EXPECT_TRUE(end.data.originalLuminances.isEmpty());
        EXPECT_TRUE(folderItems(destination()).empty());
    }
}

TEST_F(VideoExportTest, HevcWithAlphaIsPlainHevcOverAColourAndRefusedWhenTransparent)
{
    addFrames(2, 64, 48);
    auto edition = timelapse->edition();
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    timelapse->setEdition(edition);
    // encode starts from the timelapse's current edition, so the deflickering method set just
    // above stays in place.
    encode([](ContentEncoding& encoding) {
        encoding.codecType = ContentEncoding::VideoCodec::hevcWithAlpha;
        encoding.background = ContentEncoding::Background::transparent;
    });
    // The background is what makes the difference: the same codec exports as plain HEVC in the
    // container test, where no transparent background is asked for.
    const auto end = runExport();
    EXPECT_TRUE(end.data.originalLuminances.isEmpty()) << "refused before any frame was read";
    EXPECT_EQ(end.data.status, Status::failed);
    ASSERT_FALSE(end.data.errors.empty());
    EXPECT_EQ(end.data.errorDescriptions().front(),
        QStringLiteral("Invalid video settings: HEVC (alpha) cannot keep a transparent background; choose ProRes 4444 for "
                       "transparency, or a black or white background"));
    EXPECT_TRUE(folderItems(destination()).empty()) << "no movie and no reservation are left";
}

TEST_F(VideoExportTest, TheFirstFrameMatchesTheRenderersOutput)
{
    addFrames(3, 160, 120);
    auto edition = timelapse->edition();
    edition.imageTransform.rotation = vellora::ImageTransform::Rotation::right;
    // The region's shape differs from the 128 x 96 output, so fitting it leaves strips of
    // background and the comparison covers those too.
    edition.imageTransform.cropRegion = platform::Rect{20, 10, 100, 90};
    edition.contentEncoding.codecType = ContentEncoding::VideoCodec::proRes422HQ;
    edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(128, 96);
    edition.contentEncoding.aspect = ContentEncoding::Aspect::fit;
    timelapse->setEdition(edition);
    const auto end = runExport();
    ASSERT_EQ(end.data.status, Status::completed);
    // The size is taken from the finished job rather than assumed, because both the decoded bytes
    // and the reference bitmap are indexed with it.
    const auto size = *end.data.renderingSize;
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const auto movie = decodedFrame(platform::filePath(*end.data.videoFileURL), width, height);
    ASSERT_FALSE(movie.isEmpty());

    // The finished job's data is turned back into a running one with its size cleared, so that the
    // writer below works the size out again.
    auto job = end.data;
    job.status = Status::processing;
    job.renderingSize.reset();
    FileWritingProcess writer(ProcessState::make(job));
    // These three steps prepare what the reference needs: the context it is drawn with, the output
    // size and the background laid beneath the frame.
    writer.setUpRenderingContext();
    writer.computeRenderingSize();
    writer.setUpBackgroundImage();
    // The reference: the renderer's edited frame fitted into the output over
    // the background, drawn at once.
    const auto renderer = vellora::ExportFramePipeline::renderer(writer.state()->data(), writer.renderingContext(), 0);
    ASSERT_TRUE(renderer && renderer->editedImage);
    const platform::Rect output{0, 0, size.width, size.height};
    // The frame is fitted first and then laid over the background, which is cropped to the output.
    const auto image = corvane::aspectFit(*renderer->editedImage, output).compositedOver(writer.backgroundImage()->cropped(output));
    const auto bitmap = writer.renderingContext()->createBitmap(image, output);
    ASSERT_TRUE(bitmap);
    double difference = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                // The byte array holds char, which may be signed; without the cast a value of 200
                // could read as -56 and spoil the difference.
                const auto decoded = static_cast<std::uint8_t>(movie[(y * width + x) * 4 + channel]);
                difference += std::abs(int(decoded) - int(bitmap->pixel(x, y)[channel]));
            }
        }
    }
    // This is the mean difference per colour channel, in steps of 0 to 255, with alpha left out.
    // It allows for lossy coding: at 128 x 96 there are 36864 samples, so the sum must stay below
    // 110592.
    EXPECT_LT(difference / (width * height * 3), 3.0);
}

TEST_F(VideoExportTest, ACancelWhileFeedingEndsCancelledAndLeavesNothing)
{
    addFrames(200, 320, 240);
    const auto end = runExport([](ContentExporter& exporter) {
        // Waits until more than 5 % of the exporting step is done, so the cancel arrives while
        // frames are being written and not during preparation. An ASSERT in this lambda leaves
        // only the lambda; runExport goes on waiting for the end.
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
            const auto data = exporter.state();
            return data.step == ProcessStateData::Step::exporting && data.progress > 0.05;
        }, 30'000));
        exporter.cancelExport();
    });
    EXPECT_EQ(end.data.status, Status::cancelled);
    EXPECT_EQ(end.statusAtEnd, Status::cancelled);
    EXPECT_TRUE(end.data.errors.empty());
    EXPECT_LT(end.data.progress, 1.0);
    // Read inside the end handler, so the exporter must be free again by the time it reports the
    // end.
    EXPECT_TRUE(end.canLaunchAtEnd) << "the job is released";
    EXPECT_TRUE(folderItems(destination()).empty());
}

TEST_F(VideoExportTest, ACancelDuringTheFinalFlushEitherCompletesOrKeepsTheOldMovie)
{
    // The encoder holds its lookahead of frames when the last one is handed
    // over; a cancel as soon as the job reports every frame done lands while
    // it flushes them, unless the machine is slow to deliver the report.
    addFrames(48, 1280, 720);
    auto exportSettings = timelapse->timelapseExport();
    exportSettings.overridesFiles = true;
    timelapse->setExport(exportSettings);
    bool cancelledDuringFlush = false;
    // The timing cannot be forced, so up to three exports are tried, stopping at the first that is
    // cancelled with its progress at 1.
    for (int attempt = 0; attempt < 3 && !cancelledDuringFlush; ++attempt) {
        // Written again for each attempt, because an attempt that completes replaces it with a
        // real movie.
        folder.write("out/video.mov", "old");
        const auto end = runExport([](ContentExporter& exporter) {
            ASSERT_TRUE(vellora_testing::processEventsUntil([&] {
                const auto data = exporter.state();
                // The first condition ends the wait when the job is already over; without it, an
                // export that finished between two looks at the state could hold the test until
                // the timeout.
                return !data.isProcessing() || (data.step == ProcessStateData::Step::exporting && data.progress >= 1.0);
            }, 120'000));
            exporter.cancelExport();
        });
        std::ifstream movie(destination() / "video.mov");
        const std::string kept((std::istreambuf_iterator<char>(movie)), {});
        EXPECT_EQ(folderItems(destination()), std::vector<std::string>{"video.mov"}) << "no partial movie is left";
        EXPECT_EQ(end.statusAtEnd, end.data.status);
        // Either outcome is accepted, but each has its own proof: a completed movie holds all 48
        // frames, and a cancelled one leaves the old bytes.
        ASSERT_TRUE(end.data.status == Status::cancelled || end.data.status == Status::completed);
        if (end.data.status == Status::completed) {
            EXPECT_EQ(probeMovie(destination() / "video.mov")["frames"].size(), 48U);
        } else {
            EXPECT_TRUE(kept == "old") << "a cancelled export publishes nothing; the file holds " << kept.size() << " bytes";
            EXPECT_TRUE(end.data.errors.empty());
            // A cancel that landed before the last frame was reported does not count, and another
            // attempt follows.
            cancelledDuringFlush = end.data.progress >= 1.0;
        }
    }
    // Not reaching the flush says nothing about the exporter, so the test is skipped and not
    // failed. The checks inside the loop have still been made.
    if (!cancelledDuringFlush)
        GTEST_SKIP() << "the cancel never arrived while the movie was being finished";
}

TEST_F(VideoExportTest, AnUnreadableFrameFailsWithItsReasonAndNoMovie)
{
    const struct {
        const char* frame;
        // Kept as a function and run inside the loop, since it has to fill the timelapse created
        // for its own case.
        std::function<void()> addFrames;
        QString error;
    } cases[] = {
        {"a frame that is not a picture", [this] { addFrames(10, 64, 48, {5}); }, QStringLiteral("f5.png")},
        {"a JPEG cut short before its end marker", [this] {
            // The three good frames come first and the cut JPEG is appended last, so the export
            // meets the bad frame after readable ones.
            addFrames(3, 64, 48);
            const QUrl cut = output_test::writtenFile(folder, "in/cut.jpg", vellora_testing::cutWithEndMarker(output_test::noiseJpeg(64, 48)));
            timelapse->appendFrames({TimelapseFrame(cut)});
        }, QStringLiteral("cut.jpg): Corrupt JPEG data: premature end of data segment")},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.frame);
        // A fresh timelapse for each case; otherwise the second would still hold the first one's
        // unreadable f5.png and fail for that reason.
        timelapse = std::make_shared<Timelapse>();
        example.addFrames();
        const auto end = runExport();
        EXPECT_EQ(end.data.status, Status::failed);
        EXPECT_EQ(end.statusAtEnd, Status::failed);
        ASSERT_EQ(end.data.errors.size(), 1U);
        const auto message = end.data.errorDescriptions().front();
        // Only the telling part is compared: the file's name and, for the JPEG, the decoder's own
        // message.
        EXPECT_TRUE(message.contains(example.error)) << message.toStdString();
        EXPECT_TRUE(folderItems(destination()).empty());
    }
}

TEST_F(VideoExportTest, AnExistingMovieIsReplacedOnlyByAComplete)
{
    addFrames(3, 64, 48);
    auto exportSettings = timelapse->timelapseExport();
    // Allows the export to take the name of the movie already there.
    exportSettings.overridesFiles = true;
    timelapse->setExport(exportSettings);
    // A private movie stays private.
    std::filesystem::permissions(folder.write("out/video.mov", "old"), std::filesystem::perms(0600));
    const auto end = runExport();
    ASSERT_EQ(end.data.status, Status::completed);
    EXPECT_EQ(folderItems(destination()), std::vector<std::string>{"video.mov"});
    EXPECT_EQ(probeMovie(destination() / "video.mov")["frames"].size(), 3U);
    // The finished movie must carry over the old file's mode, readable and writable by its owner
    // alone, and not take the default for new files.
    EXPECT_EQ(std::filesystem::status(destination() / "video.mov").permissions(), std::filesystem::perms(0600));
}

TEST_F(VideoExportTest, AFullDiskFailsTheExportAndKeepsTheOldMovie)
{
    // The folder has to exist before a file system can be mounted on it.
    fs::create_directories(destination());
    if (::mount("tmpfs", destination().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a small file system needs privileges";
    // 40 frames in ProRes HQ are meant to outgrow the 256 KiB of the small file system, so that
    // writing fails part of the way through.
    addFrames(40, 320, 240);
    encode([](ContentEncoding& encoding) { encoding.codecType = ContentEncoding::VideoCodec::proRes422HQ; });
    auto exportSettings = timelapse->timelapseExport();
    exportSettings.overridesFiles = true;
    timelapse->setExport(exportSettings);
    // Written after the mount, so that it lies on the small file system; a file put there earlier
    // would be hidden beneath it.
    folder.write("out/video.mov", "old");
    const auto end = runExport();
    // The folder and the old file are read before unmounting, because the contents of a tmpfs
    // vanish with it.
    const auto items = folderItems(destination());
    std::string kept;
    {
        std::ifstream old(destination() / "video.mov");
        kept.assign(std::istreambuf_iterator<char>(old), {});
    }
    // Closed first: a file open on it keeps the file system mounted.
    EXPECT_EQ(::umount(destination().c_str()), 0) << std::strerror(errno);
    // The checks on the export wait until the folder is unmounted: a failing ASSERT returns from
    // the test at once and would leave the mount behind.
    EXPECT_EQ(end.data.status, Status::failed);
    EXPECT_EQ(end.statusAtEnd, Status::failed) << "never reported completed first";
    ASSERT_FALSE(end.data.errors.empty());
    EXPECT_FALSE(end.data.errorDescriptions().front().isEmpty());
    EXPECT_EQ(items, std::vector<std::string>{"video.mov"});
    EXPECT_EQ(kept, "old");
}

} // namespace
