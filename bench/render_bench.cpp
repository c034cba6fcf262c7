// Measures the frame engine the way the application uses it.
//
//   render_bench player FILE_OR_FOLDER... [--size WxH] [--edition EDITION.json]
//   render_bench luminance FILE_OR_FOLDER... [--threads T]
//
// `player` renders the frames one after another as the frame player does: a
// thumbnail no larger than W x H (default 1920 x 1080), every rendering step,
// drawn into an 8-bit bitmap with the image library's full concurrency. The
// edition comes from the JSON file, or by default: a square crop, a quarter
// turn, three adjustments with keyframes, luminance deflicker and an average
// blend of 3 frames (the previous edited frames are the window). Luminances
// are measured first, untimed; each edited frame is drawn once for the
// window, within the frame's time. Prints the median "ms/frame: X" last.
//
// `luminance` measures every frame's luminance from its 200-pixel upright
// thumbnail, as the deflickering job does, on T threads (default: every
// core), and prints "frames/s: X" last.
//
//   render_bench preview FOLDER
//
// `preview` makes the video previewer's movie of the folder's frames (720p,
// 60 fps H.264, the middle 240 frames) with the settings last used, and prints
// the time from the request to the movie ready to play, "seconds: X", last.

#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/ImageRenderer.h"
#include "Vellora/output/TimelapseWriterFailure.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/foundation/coding/JSONDecoder.h"

#include "bench/BenchFiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: render_bench player FILE_OR_FOLDER... [--size WxH] [--edition EDITION.json]\n"
                         "       render_bench luminance FILE_OR_FOLDER... [--threads T]\n"
                         "       render_bench preview FOLDER\n");
    return 2;
}

int measureLuminances(const std::vector<QUrl>& files, int threads)
{
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::vector<double> luminances(files.size());
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int worker = 0; worker < threads; ++worker) {
        workers.emplace_back([&] {
            for (std::size_t index = next++; index < files.size(); index = next++) {
                try {
                    luminances[index] = vellora::BitmapDataReader::readLuminance(files[index]);
                } catch (const vellora::TimelapseWriterFailure& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                    ++failures;
                }
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double mean = 0;
    for (const double luminance : luminances)
        mean += luminance / static_cast<double>(luminances.size());
    std::printf("luminance: %zu files, %d unreadable, %d threads, mean luminance %.4f, %.3f s\n", files.size(),
        failures.load(), threads, mean, seconds);
    std::printf("frames/s: %.2f\n", static_cast<double>(files.size()) / seconds);
    return failures == 0 ? 0 : 1;
}

// A square crop, a left turn, exposure, colour controls and temperature keyed
// at the first and the last frame, luminance deflicker, an average of 3.
vellora::TimelapseEdition defaultEdition(std::int64_t frameCount)
{
    vellora::TimelapseEdition edition;
    edition.imageTransform.rotation = vellora::ImageTransform::Rotation::left;
    edition.imageTransform.cropRatio = vellora::ImageTransform::CropRatio::square;
    edition.imageTransform.cropRegion = platform::Rect{0.1, 0.1, 0.8, 0.8};
    const std::int64_t last = std::max<std::int64_t>(frameCount - 1, 1);
    vellora::ExposureAdjustFilter exposure;
    exposure.ev = 0.3;
    edition.colorAdjustment.exposureAdjust.filters[0] = exposure;
    exposure.ev = -0.2;
    edition.colorAdjustment.exposureAdjust.filters[last] = exposure;
    vellora::ColorControlsFilter controls;
    controls.contrast = 1.1;
    controls.saturation = 1.2;
    edition.colorAdjustment.colorControls.filters[0] = controls;
    controls.saturation = 0.9;
    edition.colorAdjustment.colorControls.filters[last] = controls;
    vellora::TemperatureFilter temperature;
    temperature.neutralTemp = 5800;
    edition.colorAdjustment.temperature.filters[0] = temperature;
    temperature.neutralTemp = 7000;
    edition.colorAdjustment.temperature.filters[last] = temperature;
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    edition.imageBlending.method = vellora::ImageBlending::Method::average;
    edition.imageBlending.window = 3;
    return edition;
}

int renderLikeThePlayer(const std::vector<QUrl>& files, platform::Size size, const std::optional<std::string>& editionFile)
{
    vellora::TimelapseEdition edition = defaultEdition(static_cast<std::int64_t>(files.size()));
    if (editionFile) {
        QFile file(QString::fromStdString(*editionFile));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", editionFile->c_str());
            return 2;
        }
        try {
            edition = corvane::JSONDecoder().decode<vellora::TimelapseEdition>(file.readAll());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", editionFile->c_str(), error.what());
            return 2;
        }
    }
    std::vector<vellora::TimelapseFrame> frames;
    std::vector<double> luminances;
    for (const QUrl& file : files) {
        frames.emplace_back(file);
        luminances.push_back(vellora::BitmapDataReader::readLuminance(file));
    }
    const double target = std::accumulate(luminances.begin(), luminances.end(), 0.0) / static_cast<double>(luminances.size());

    // The player draws with the image library's full concurrency.
    const auto context = std::make_shared<const platform::RenderContext>();
    std::vector<platform::ImageRecipe> window;
    std::vector<double> milliseconds;
    int failures = 0;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const auto start = std::chrono::steady_clock::now();
        vellora::ImageRenderer renderer(context);
        renderer.frames = frames;
        renderer.index = static_cast<std::int64_t>(index);
        renderer.steps = vellora::ImageRenderer::Step::all();
        renderer.imageSize = size;
        renderer.edition = edition;
        renderer.originalLuminance = luminances[index];
        renderer.expectedLuminance = target;
        renderer.blendingWindow = window;
        renderer.createSourceImage();
        renderer.createEditedImage();
        renderer.createRenderedImage();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!renderer.renderedImage) {
            std::fprintf(stderr, "%s\n", renderer.failureReason.c_str());
            ++failures;
            continue;
        }
        // The window keeps edited frames drawn once, as an export does, so
        // no frame's steps run again for the frames after it.
        const platform::Rect extent = renderer.editedImage->extent();
        if (auto edited = context->createBitmap(*renderer.editedImage, extent))
            window.push_back(platform::ImageRecipe(platform::Image(std::move(*edited)))
                    .transformed(platform::AffineTransform::translation(extent.minX(), extent.minY())));
        if (window.size() > static_cast<std::size_t>(std::max<std::int64_t>(edition.imageBlending.window, 0)))
            window.erase(window.begin());
    }
    std::vector<double> sorted = milliseconds;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double total = std::accumulate(milliseconds.begin(), milliseconds.end(), 0.0);
    std::printf("player: %zu files, %d failed, size %gx%g, mean %.1f ms, first %.1f ms\n", files.size(), failures,
        size.width, size.height, total / static_cast<double>(milliseconds.size()), milliseconds.front());
    std::printf("ms/frame: %.1f\n", median);
    return failures == 0 ? 0 : 1;
}

int makePreviewMovie(const std::vector<QUrl>& files)
{
    const auto timelapse = std::make_shared<vellora::Timelapse>();
    std::vector<vellora::TimelapseFrame> frames;
    for (const QUrl& file : files)
        frames.emplace_back(file);
    timelapse->appendFrames(frames);
    const auto previewer = vellora::VideoPreviewer::make(timelapse);

    const auto start = std::chrono::steady_clock::now();
    previewer->generatePreview();
    // A completed job hands its movie over on the main thread once it has
    // ended; a cancelled or failed one never does.
    while (!previewer->asset()) {
        const auto data = previewer->state();
        if (data.isProcessFinished() && data.status != vellora::ProcessStateData::Status::completed)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const auto data = previewer->state();
    const auto* const asset = previewer->asset();
    if (!asset) {
        const auto errors = data.errorDescriptions();
        std::fprintf(stderr, "preview: %s\n", errors.empty() ? std::string(data.status.rawText()).c_str() : errors.front().toUtf8().constData());
        return 1;
    }
    std::error_code ignored;
    std::printf("preview: %zu of %zu frames, %.2f s of movie, %.1f MB\n", data.frames.size(), files.size(), asset->duration().seconds(),
                static_cast<double>(std::filesystem::file_size(asset->videoURL(), ignored)) / 1e6);
    std::printf("seconds: %.2f\n", seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    // The edition reads the last-used settings through the application's defaults.
    QCoreApplication application(argc, argv);
    const std::string mode = argv[1];
    platform::Size size{1920, 1080};
    std::optional<std::string> editionFile;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::filesystem::path> inputs;
    for (int index = 2; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--size" && index + 1 < argc) {
            const std::string value = argv[++index];
            const auto separator = value.find('x');
            size = {std::atof(value.c_str()), separator == std::string::npos ? 0 : std::atof(value.c_str() + separator + 1)};
            if (!(size.width >= 1 && size.height >= 1))
                return usage();
        } else if (argument == "--edition" && index + 1 < argc) {
            editionFile = argv[++index];
        } else if (argument == "--threads" && index + 1 < argc) {
            threads = std::atoi(argv[++index]);
            if (threads < 1)
                return usage();
        } else {
            inputs.emplace_back(argument);
        }
    }
    const std::vector<QUrl> files = benchFiles(inputs);
    if (files.empty())
        return usage();
    if (mode == "player")
        return renderLikeThePlayer(files, size, editionFile);
    if (mode == "luminance")
        return measureLuminances(files, threads);
    if (mode == "preview")
        return makePreviewMovie(files);
    return usage();
}
