// Reads image files the way the application reads frames and prints how many
// frames a second that takes.
//
//   image_bench thumbnail|decode FILE_OR_FOLDER... [--size N] [--threads T]
//   image_bench render FILE_OR_FOLDER... [--size WxH] [--threads T] [--filters neutral|all]
//
// `thumbnail` makes upright thumbnails of at most N pixels (default 200) as
// the frame reader does; `decode` decodes whole images. `render` reads each
// file as a thumbnail no larger than W x H, as the frame player does, runs it
// through the nine adjustments of a frame (at their neutral values, or all of
// them changed) and renders it fitted into W x H as an 8-bit bitmap. A size
// WxH counts as N = the larger side for the other modes. T files (default 1)
// are read at a time. The last line is "frames/s: X".

#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "Corvane/graphics/ImageThumbailer.h"
#include "Platform/imaging/ImageFilter.h"
#include "Platform/imaging/RenderContext.h"

#include "bench/BenchFiles.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

struct Settings {
    int size = 200;
    int threads = 1;
    int width = 200;
    int height = 200;
    bool allFilters = false;
};

// One way of reading a file; true when it gave an image.
using Mode = std::function<bool(const QUrl& file, const Settings& settings)>;

bool thumbnail(const QUrl& file, const Settings& settings)
{
    corvane::ImageThumbailer thumbailer;
    thumbailer.maximumPixelSize = settings.size;
    return thumbailer.thumbnail(file).has_value();
}

bool decode(const QUrl& file, const Settings&)
{
    return corvane::images::image(file).has_value();
}

platform::ImageFilter filter(const char* name, std::initializer_list<std::pair<const char*, platform::ImageFilterValue>> values)
{
    platform::ImageFilter made = *platform::ImageFilter::named(name);
    for (const auto& [key, value] : values)
        made.setValue(key, value);
    return made;
}

// The nine adjustments in the renderer's order: the motion crop, noise
// reduction, colour controls, highlights and shadows, exposure, gamma, hue,
// temperature and sepia.
platform::ImageRecipe adjusted(const platform::ImageRecipe& frame, bool allFilters)
{
    const platform::Rect e = frame.extent();
    const double zoom = allFilters ? 0.9 : 1;
    const std::vector<double> window{e.minX() + e.width() * (1 - zoom) / 2, e.minY() + e.height() * (1 - zoom) / 2,
                                     e.width() * zoom, e.height() * zoom};
    using Vector = std::vector<double>;
    std::vector<platform::ImageFilter> filters{
        filter("CICrop", {{"inputRectangle", window}}),
        filter("CINoiseReduction", {{"inputNoiseLevel", allFilters ? 0.02 : 0.0}, {"inputSharpness", allFilters ? 0.4 : 0.0}}),
        filter("CIColorControls", {{"inputBrightness", allFilters ? 0.02 : 0.0}, {"inputContrast", allFilters ? 1.1 : 1.0},
                                   {"inputSaturation", allFilters ? 1.2 : 1.0}}),
        filter("CIHighlightShadowAdjust", {{"inputHighlightAmount", allFilters ? 0.8 : 1.0}, {"inputShadowAmount", allFilters ? 0.3 : 0.0}}),
        filter("CIExposureAdjust", {{"inputEV", allFilters ? 0.3 : 0.0}}),
        filter("CIGammaAdjust", {{"inputPower", allFilters ? 0.9 : 1.0}}),
        filter("CIHueAdjust", {{"inputAngle", allFilters ? 0.1 : 0.0}}),
        filter("CITemperatureAndTint", {{"inputNeutral", allFilters ? Vector{6000, 5} : Vector{6500, 0}},
                                        {"inputTargetNeutral", Vector{6500, 0}}}),
        filter("CISepiaTone", {{"inputIntensity", allFilters ? 0.2 : 0.0}}),
    };
    return corvane::applying(frame, filters);
}

bool render(const QUrl& file, const Settings& settings)
{
    const auto size = corvane::images::orientedImageSize(file);
    if (!size)
        return false;
    const double fit = std::min({settings.width / size->width, settings.height / size->height, 1.0});
    corvane::ImageThumbailer thumbailer;
    thumbailer.maximumPixelSize = std::round(std::max(size->width, size->height) * fit);
    const auto thumbnail = thumbailer.thumbnail(file);
    if (!thumbnail)
        return false;
    const platform::Rect output{0, 0, static_cast<double>(settings.width), static_cast<double>(settings.height)};
    const platform::ImageRecipe frame = adjusted(platform::ImageRecipe(*thumbnail), settings.allFilters);
    return platform::RenderContext(1)
        .createBitmap(corvane::aspectFit(frame, output), output, platform::BitmapLayout::bgra)
        .has_value();
}

const std::map<std::string, Mode>& modes()
{
    static const std::map<std::string, Mode> all{{"thumbnail", thumbnail}, {"decode", decode}, {"render", render}};
    return all;
}

int usage()
{
    std::fprintf(stderr, "usage: image_bench thumbnail|decode FILE_OR_FOLDER... [--size N] [--threads T]\n"
                         "       image_bench render FILE_OR_FOLDER... [--size WxH] [--threads T] [--filters neutral|all]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || !modes().contains(argv[1]))
        return usage();
    const Mode& mode = modes().at(argv[1]);
    Settings settings;
    std::vector<std::filesystem::path> inputs;
    for (int index = 2; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--size" && index + 1 < argc && std::string_view(argv[index + 1]).find('x') != std::string_view::npos) {
            const std::string value = argv[++index];
            settings.width = std::atoi(value.c_str());
            settings.height = std::atoi(value.c_str() + value.find('x') + 1);
            if (settings.width < 1 || settings.height < 1)
                return usage();
            settings.size = std::max(settings.width, settings.height);
        } else if (argument == "--filters" && index + 1 < argc) {
            const std::string value = argv[++index];
            if (value != "neutral" && value != "all")
                return usage();
            settings.allFilters = value == "all";
        } else if ((argument == "--size" || argument == "--threads") && index + 1 < argc) {
            const int value = std::atoi(argv[++index]);
            if (value < 1)
                return usage();
            (argument == "--size" ? settings.size : settings.threads) = value;
            if (argument == "--size")
                settings.width = settings.height = value;
        } else {
            inputs.emplace_back(argument);
        }
    }
    const std::vector<QUrl> files = benchFiles(inputs);
    if (files.empty())
        return usage();

    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int worker = 0; worker < settings.threads; ++worker) {
        workers.emplace_back([&] {
            for (std::size_t index = next++; index < files.size(); index = next++) {
                if (!mode(files[index], settings))
                    ++failures;
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s: %zu files, %d unreadable, %d threads, size %d, %.3f s\n", argv[1], files.size(), failures.load(),
                settings.threads, settings.size, seconds);
    std::printf("frames/s: %.2f\n", static_cast<double>(files.size()) / seconds);
    return failures == 0 ? 0 : 1;
}
