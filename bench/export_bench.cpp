// Runs one export the way the application does, without a window.
//
//   export_bench FOLDER --edition EDITION.json --export EXPORT.json [--cancel-after N]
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

#include "Vellora/model/FrameImporter.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/ImageRenderer.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: export_bench FOLDER --edition EDITION.json --export EXPORT.json [--cancel-after N]\n");
    return 2;
}

template <typename Record>
Record decodeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return corvane::JSONDecoder().decode<Record>(file.readAll());
}

// The first frame drawn small with the time-lapse's edit settings and the
// given adjustments; empty when it cannot be drawn.
std::vector<std::uint8_t> firstFrameDrawn(const vellora::Timelapse& timelapse, const vellora::ColorAdjustment& adjustment)
{
    vellora::ImageRenderer renderer(std::make_shared<platform::RenderContext>());
    renderer.frames = timelapse.frames();
    renderer.steps = vellora::RenderingSteps::forColorAdjustment();
    renderer.imageSize = {256, 256};
    renderer.edition = timelapse.edition();
    renderer.edition.colorAdjustment = adjustment;
    renderer.createSourceImage();
    renderer.createEditedImage();
    renderer.createRenderedImage();
    if (!renderer.renderedImage)
        return {};
    return renderer.renderedImage->bitmap().bytes;
}

// Adjustments that leave the pixels as they were mean the figures would
// measure an export without them.
bool adjustmentsChangeTheFrames(const vellora::Timelapse& timelapse, const vellora::TimelapseEdition& edition)
{
    if (edition.colorAdjustment.keyframeIndexes().empty() || timelapse.frames().empty())
        return true;
    const auto adjusted = firstFrameDrawn(timelapse, timelapse.edition().colorAdjustment);
    return !adjusted.empty() && adjusted != firstFrameDrawn(timelapse, vellora::ColorAdjustment());
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    QCoreApplication application(argc, argv);
    const auto arguments = QCoreApplication::arguments();
    QString folder;
    QString editionPath;
    QString exportPath;
    std::optional<long> cancelAfter;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const auto& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (argument == QLatin1String("--edition") && hasValue)
            editionPath = arguments[++index];
        else if (argument == QLatin1String("--export") && hasValue)
            exportPath = arguments[++index];
        else if (argument == QLatin1String("--cancel-after") && hasValue)
            cancelAfter = arguments[++index].toLong();
        else if (folder.isEmpty() && !argument.startsWith(QLatin1String("--")))
            folder = argument;
        else
            return usage();
    }
    if (folder.isEmpty() || editionPath.isEmpty() || exportPath.isEmpty())
        return usage();

    const auto timelapse = std::make_shared<vellora::Timelapse>();
    vellora::TimelapseEdition edition;
    try {
        edition = decodeFile<vellora::TimelapseEdition>(editionPath);
        timelapse->setExport(decodeFile<vellora::TimelapseExport>(exportPath));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "settings: %s\n", error.what());
        return 1;
    }

    const auto importer = vellora::FrameImporter::make(timelapse);
    importer->importFrames({QUrl::fromLocalFile(folder)});
    while (importer->isProcessing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto frameCount = timelapse->frames().size();
    std::printf("frames: %zu\n", frameCount);
    // Set once the frames are there: the time-lapse keeps only the keyframes of frames it has.
    timelapse->setEdition(edition);
    if (!adjustmentsChangeTheFrames(*timelapse, edition)) {
        std::fprintf(stderr, "settings: the adjustments of %s leave the first frame unchanged\n", editionPath.toUtf8().constData());
        return 1;
    }

    const auto exporter = vellora::ContentExporter::make(timelapse);
    std::string lastLine;
    bool cancelled = false;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        vellora::ContentExporter::didChangeStateNotification(), exporter.get(), [&](const platform::Notification&) {
            const auto data = exporter->state();
            char line[128];
            std::snprintf(line, sizeof line, "%s %s %.1f%%", std::string(data.step.rawText()).c_str(), std::string(data.status.rawText()).c_str(),
                          data.progress * 100);
            if (line != lastLine) {
                std::printf("%s\n", line);
                lastLine = line;
            }
            if (cancelAfter && !cancelled && data.isProcessing() && data.progress * static_cast<double>(frameCount) >= static_cast<double>(*cancelAfter) - 1e-9) {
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

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto data = exporter->state();
    for (const auto& url : data.contentsURLs())
        std::printf("output: %s\n", platform::filePath(url).c_str());
    std::printf("peak RSS MB: %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    // A job that stopped early counts the frames of its last step that were done.
    const double framesDone = data.status == vellora::ProcessStateData::Status::completed ? static_cast<double>(frameCount)
                                                                                          : data.progress * static_cast<double>(frameCount);
    std::printf("frames/s: %.2f\n", framesDone / seconds);
    if (data.status == vellora::ProcessStateData::Status::completed)
        return EXIT_SUCCESS;
    const auto errors = data.errorDescriptions();
    std::fprintf(stderr, "%s\n", errors.empty() ? std::string(data.status.rawText()).c_str() : errors.front().toUtf8().constData());
    return EXIT_FAILURE;
}
