// Runs one export the way the application does, without a window.
//
//   export_bench FOLDER --edition EDITION.json --export EXPORT.json [--cancel-after N | --peer]
//   export_bench --deflickering-growth
//
// Imports FOLDER as the frame importer does, reads the edit and export
// settings from their JSON files, checks that the adjustments of the edit
// settings change a frame, runs the content exporter and prints one
// line per change of the job it sees (step, status, percent), then the peak
// resident memory and "frames/s: X" last, over the whole run of the command.
// `--cancel-after N` cancels the job once N frames of a step are done. Exits
// 0 only when the job completed; otherwise prints why and exits 1. Settings
// for a table, a 1080p JPEG image-folder export and a 1080p H.264 movie in
// mp4 (luminance deflicker, three adjustments, an average blend of 3) are in
// bench/settings/; change "video_type" and "codec_type" there for the other
// containers and codecs.
//
// `--peer` measures the movie export against ffmpeg on the same frames: the
// ffmpeg command a user would write for the same edit (see PeerCommand), run
// as its own process, then the export, over two rounds. Each round prints
// both rates and the load average; the end prints "ffmpeg frames/s: X" and
// "ratio: Y" (ours over ffmpeg's), then "frames/s: Z", all over both
// rounds. Each export is timed from its launch to its end, after the frames
// are imported; ffmpeg from its start to its exit. The frame files are read
// once before the rounds so that neither side pays for the first read.
//
// `--deflickering-growth` measures how a table export with luminance
// deflickering grows with the frames: in a temporary folder, folders of 5,000
// and of 50,000 hard links to one small frame are imported, then exported in
// turn over two rounds, each export timed from its launch to its end. It
// prints each run's rate, then "N frames: frames/s: X" for each size (its
// faster run), then "ratio: Y" last, the larger's rate over the smaller's:
// near 1 when the job's work grows as the frames do.

#include "bench/BenchExport.h"

#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/output/ContentExporter.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageDestination.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int usage()
{
    std::fprintf(stderr, "usage: export_bench FOLDER --edition EDITION.json --export EXPORT.json [--cancel-after N | --peer]\n"
                         "       export_bench --deflickering-growth\n");
    return 2;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The one-minute load average, to read beside a figure on a shared machine.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

// Runs one export of the time-lapse and serves the main loop until it ends,
// printing each change of step, status and percent unless `quiet`;
// `cancelAfter` frames of a step done cancel it. Gives the job's last data.
vellora::ProcessStateData runExport(const std::shared_ptr<vellora::Timelapse>& timelapse, std::optional<long> cancelAfter, bool quiet = false)
{
    const auto frameCount = timelapse->frames().size();
    const auto exporter = vellora::ContentExporter::make(timelapse);
    std::string lastLine;
    bool cancelled = false;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        vellora::ContentExporter::didChangeStateNotification(), exporter.get(), [&](const platform::Notification&) {
            // Read in place, as the window does: a copy of the job's data
            // would hold its tables while the job writes them.
            const auto [step, status, progress] = exporter->readState(
                [](const vellora::ProcessStateData& data) { return std::tuple{data.step, data.status, data.progress}; });
            char line[128];
            std::snprintf(line, sizeof line, "%s %s %.1f%%", std::string(step.rawText()).c_str(), std::string(status.rawText()).c_str(),
                          progress * 100);
            if (line != lastLine) {
                if (!quiet)
                    std::printf("%s\n", line);
                lastLine = line;
            }
            const bool processing = status == vellora::ProcessStateData::Status::processing;
            if (cancelAfter && !cancelled && processing && progress * static_cast<double>(frameCount) >= static_cast<double>(*cancelAfter) - 1e-9) {
                cancelled = true;
                exporter->cancelExport();
            }
        });
    bool ended = false;
    exporter->launchExport([&] { ended = true; });
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    return exporter->state();
}

// A number as an ffmpeg filter option takes it.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// The ffmpeg command a user would write for the same movie: the frames
// matched by the first frame's extension in FOLDER, in name order as the
// importer sorts them, deflickered over the same window (ffmpeg's filter has
// one pass), cropped, scaled first to cover the output and cut to it (or
// fitted and padded), adjusted with `eq` and `hue`, blended with `tmix`,
// and encoded with its H.264 defaults. The adjustments are those of the
// first frame. The exposure, a gain after the colour controls, is folded
// into `eq`: a gain k after contrast c, brightness b and saturation s is
// contrast k c, brightness k (c b + 0.5) - 0.5 and saturation k c s on the
// luma and chroma `eq` works on. None, after saying why, for settings the
// command has no filter for.
std::optional<QStringList> peerArguments(const vellora::Timelapse& timelapse, const QString& folder, const QString& output)
{
    const auto& edition = timelapse.edition();
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "settings: the ffmpeg peer has no %s\n", what);
        return std::nullopt;
    };
    const auto& adjustment = edition.colorAdjustment;
    if (!adjustment.motion.isIdentity() || !adjustment.noiseReduction.isIdentity() || !adjustment.lightAdjust.isIdentity()
        || !adjustment.gammaAdjust.isIdentity() || !adjustment.temperature.isIdentity() || !adjustment.sepiaTone.isIdentity())
        return fail("adjustments beyond colour controls, exposure and hue");
    const auto& transform = edition.imageTransform;
    if (transform.rotation != vellora::ImageTransform::Rotation::none || transform.flip != vellora::ImageTransform::Flip::none)
        return fail("rotation or flip");
    if (edition.imageBlending.method == vellora::ImageBlending::Method::lighten)
        return fail("lighten blend");
    const auto& encoding = edition.contentEncoding;
    if (encoding.codecType != vellora::ContentEncoding::VideoCodec::h264)
        return fail("codec but H.264");
    const auto size = encoding.resolution.dimension();
    if (!size)
        return fail("output size but a fixed resolution");
    if (timelapse.frames().empty())
        return fail("frames");

    QStringList filters;
    if (edition.imageDeflickering.method != vellora::ImageDeflickering::Method::none)
        filters << QStringLiteral("deflicker=size=%1").arg(std::clamp<std::int64_t>(edition.imageDeflickering.window, 2, 129));
    if (const auto region = transform.cropRegion) {
        // Our regions are y-up; ffmpeg counts rows from the top.
        filters << QStringLiteral("crop=iw*%1:ih*%2:iw*%3:ih*%4")
                       .arg(number(region->width()), number(region->height()), number(region->origin.x),
                            number(1 - region->origin.y - region->height()));
    }
    const QString side = QStringLiteral("%1:%2").arg(size->width).arg(size->height);
    if (encoding.aspect == vellora::ContentEncoding::Aspect::fill)
        filters << QStringLiteral("scale=%1:force_original_aspect_ratio=increase,crop=%1").arg(side);
    else
        filters << QStringLiteral("scale=%1:force_original_aspect_ratio=decrease,pad=%1:(ow-iw)/2:(oh-ih)/2:color=%2")
                       .arg(side, encoding.background == vellora::ContentEncoding::Background::white ? QStringLiteral("white") : QStringLiteral("black"));
    const auto controls = adjustment.colorControls.visibleInterpolate(0).filter.value_or(vellora::ColorControlsFilter());
    const auto exposure = adjustment.exposureAdjust.visibleInterpolate(0).filter.value_or(vellora::ExposureAdjustFilter());
    const double gain = std::exp2(exposure.ev);
    if (!adjustment.colorControls.isIdentity() || !adjustment.exposureAdjust.isIdentity())
        filters << QStringLiteral("eq=brightness=%1:contrast=%2:saturation=%3")
                       .arg(number(gain * (controls.contrast * controls.brightness + 0.5) - 0.5), number(gain * controls.contrast),
                            number(gain * controls.contrast * controls.saturation));
    if (!adjustment.hueAdjust.isIdentity()) {
        const auto hue = adjustment.hueAdjust.visibleInterpolate(0).filter.value_or(vellora::HueAdjustFilter());
        filters << QStringLiteral("hue=h=%1").arg(number(hue.angle * 180 / std::numbers::pi));
    }
    if (edition.imageBlending.method == vellora::ImageBlending::Method::average && edition.imageBlending.window > 1)
        filters << QStringLiteral("tmix=frames=%1").arg(edition.imageBlending.window);

    // The folder as a glob pattern: its own wildcard characters escaped.
    QString pattern = folder;
    for (const QString& special : {QStringLiteral("\\"), QStringLiteral("*"), QStringLiteral("?"), QStringLiteral("[")})
        pattern.replace(special, QLatin1Char('\\') + special);
    pattern += QStringLiteral("/*.") + QFileInfo(timelapse.frames().front().url().toLocalFile()).suffix();
    return QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                       QStringLiteral("-y"), QStringLiteral("-framerate"), number(encoding.fps), QStringLiteral("-pattern_type"),
                       QStringLiteral("glob"), QStringLiteral("-i"), pattern, QStringLiteral("-vf"), filters.join(QLatin1Char(',')),
                       QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), output};
}

// Runs ffmpeg to its end; its seconds, or none after saying why it failed.
std::optional<double> runPeer(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    process.start(QStringLiteral("ffmpeg"), arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1)) {
        std::fprintf(stderr, "ffmpeg: %s\n", qPrintable(process.errorString()));
        return std::nullopt;
    }
    const double seconds = secondsSince(start);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed with status %d\n", process.exitCode());
        return std::nullopt;
    }
    return seconds;
}

// Reads every frame file once, so that the first run in a round does not
// pay for reading the disk.
void readFrameFiles(const vellora::Timelapse& timelapse)
{
    for (const auto& frame : timelapse.frames()) {
        QFile file(frame.url().toLocalFile());
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(std::int64_t{1} << 22).isEmpty()) {
            }
        }
    }
}

int runAgainstPeer(const std::shared_ptr<vellora::Timelapse>& timelapse, const QString& folder)
{
    constexpr int rounds = 2;
    QTemporaryDir peerFolder;
    if (!peerFolder.isValid())
        return EXIT_FAILURE;
    const auto extension = timelapse->edition().contentEncoding.videoType.fileExtension();
    const auto arguments = peerArguments(*timelapse, folder, peerFolder.filePath(QStringLiteral("out.") + extension));
    if (!arguments)
        return EXIT_FAILURE;
    std::printf("ffmpeg %s\n", qPrintable(arguments->join(QLatin1Char(' '))));
    readFrameFiles(*timelapse);

    const auto frameCount = timelapse->frames().size();
    const auto frames = static_cast<double>(frameCount);
    double peerSeconds = 0;
    double ownSeconds = 0;
    vellora::ProcessStateData job;
    for (int round = 1; round <= rounds; ++round) {
        const auto peerLoad = loadAverage();
        const auto peer = runPeer(*arguments);
        if (!peer)
            return EXIT_FAILURE;
        const auto ownLoad = loadAverage();
        const auto start = Clock::now();
        job = runExport(timelapse, std::nullopt);
        const double own = secondsSince(start);
        if (job.status != vellora::ProcessStateData::Status::completed)
            return reportBenchExportEnd(job, frameCount, own);
        std::printf("round %d: ffmpeg frames/s: %.2f (load %s), frames/s: %.2f (load %s), ratio: %.2f\n", round, frames / *peer,
                    qPrintable(peerLoad), frames / own, qPrintable(ownLoad), *peer / own);
        peerSeconds += *peer;
        ownSeconds += own;
    }
    return reportBenchExportEnd(job, frameCount * rounds, ownSeconds, [&] {
        std::printf("ffmpeg frames/s: %.2f\n", frames * rounds / peerSeconds);
        std::printf("ratio: %.2f\n", peerSeconds / ownSeconds);
    });
}

// Imports FOLDER as the frame importer does, serving the main loop until it is done.
void importFolder(const std::shared_ptr<vellora::Timelapse>& timelapse, const QString& folder)
{
    const auto importer = vellora::FrameImporter::make(timelapse);
    importer->importFrames({QUrl::fromLocalFile(folder)});
    while (importer->isProcessing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int runDeflickeringGrowth()
{
    QTemporaryDir root;
    if (!root.isValid())
        return EXIT_FAILURE;
    const std::filesystem::path rootPath = root.path().toStdString();
    // One small frame of a gradient, so that its luminance is no corner case.
    platform::Bitmap pixels(64, 48);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            std::uint8_t* pixel = pixels.pixel(x, y);
            pixel[0] = static_cast<std::uint8_t>(4 * x);
            pixel[1] = static_cast<std::uint8_t>(5 * y);
            pixel[2] = 128;
            pixel[3] = 255;
        }
    }
    const auto frame = rootPath / "frame.jpg";
    auto destination = platform::ImageDestination::create(frame, "public.jpeg", 1);
    if (!destination)
        return EXIT_FAILURE;
    destination->addImage(platform::Image(std::move(pixels)));
    if (!destination->finalize()) {
        std::fprintf(stderr, "cannot write %s\n", frame.c_str());
        return EXIT_FAILURE;
    }

    vellora::TimelapseEdition edition;
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    vellora::TimelapseExport tables;
    tables.content = vellora::TimelapseExport::Content::tables;
    tables.overridesFiles = true;
    tables.destinationURL = platform::fileURL(rootPath / "out");
    std::filesystem::create_directories(rootPath / "out");

    const std::vector<std::size_t> counts{5'000, 50'000};
    std::vector<std::shared_ptr<vellora::Timelapse>> timelapses;
    for (const std::size_t count : counts) {
        const auto folder = rootPath / ("frames-" + std::to_string(count));
        std::filesystem::create_directories(folder);
        for (std::size_t index = 0; index < count; ++index) {
            char name[32];
            std::snprintf(name, sizeof name, "%06zu.jpg", index);
            std::filesystem::create_hard_link(frame, folder / name);
        }
        timelapses.push_back(std::make_shared<vellora::Timelapse>());
        timelapses.back()->setExport(tables);
        importFolder(timelapses.back(), QString::fromStdString(folder.string()));
        timelapses.back()->setEdition(edition);
    }
    // Each size is exported in turn, twice: its faster run counts, as the
    // load of a shared machine only ever slows a run down.
    std::vector<double> rates(counts.size());
    for (int round = 1; round <= 2; ++round) {
        for (std::size_t size = 0; size < counts.size(); ++size) {
            const auto frameCount = timelapses[size]->frames().size();
            const auto start = Clock::now();
            const auto job = runExport(timelapses[size], std::nullopt, true);
            const double seconds = secondsSince(start);
            if (job.status != vellora::ProcessStateData::Status::completed)
                return reportBenchExportEnd(job, frameCount, seconds);
            const double rate = static_cast<double>(frameCount) / seconds;
            std::printf("round %d: %zu frames: frames/s: %.2f (load %s)\n", round, frameCount, rate, qPrintable(loadAverage()));
            rates[size] = std::max(rates[size], rate);
        }
    }
    for (std::size_t size = 0; size < counts.size(); ++size)
        std::printf("%zu frames: frames/s: %.2f\n", timelapses[size]->frames().size(), rates[size]);
    std::printf("ratio: %.2f\n", rates[1] / rates[0]);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = Clock::now();
    QCoreApplication application(argc, argv);
    const auto arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--deflickering-growth"))
        return runDeflickeringGrowth();
    BenchExportArguments taken;
    std::optional<long> cancelAfter;
    bool againstPeer = false;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const auto& argument = arguments[index];
        if (argument == QLatin1String("--cancel-after") && index + 1 < arguments.size())
            cancelAfter = arguments[++index].toLong();
        else if (argument == QLatin1String("--peer"))
            againstPeer = true;
        else if (!taken.take(arguments, index))
            return usage();
    }
    if (!taken.isComplete() || (againstPeer && cancelAfter))
        return usage();
    const auto& [folder, editionPath, exportPath] = taken;

    const auto settings = readBenchExportSettings(editionPath, exportPath);
    if (!settings)
        return EXIT_FAILURE;
    const auto timelapse = std::make_shared<vellora::Timelapse>();
    timelapse->setExport(settings->exportSettings);

    importFolder(timelapse, folder);
    const auto frameCount = timelapse->frames().size();
    std::printf("frames: %zu\n", frameCount);
    // Set once the frames are there: the time-lapse keeps only the keyframes of frames it has.
    timelapse->setEdition(settings->edition);
    if (!adjustmentsChangeTheFrames(*timelapse, settings->edition)) {
        std::fprintf(stderr, "settings: the adjustments of %s leave the frames they are keyed to unchanged\n", editionPath.toUtf8().constData());
        return EXIT_FAILURE;
    }

    if (againstPeer)
        return runAgainstPeer(timelapse, QFileInfo(folder).absoluteFilePath());
    const auto job = runExport(timelapse, cancelAfter);
    return reportBenchExportEnd(job, frameCount, secondsSince(start));
}
