// Reads image files the way the application reads frames and prints how many
// frames a second that takes.
//
//   image_bench thumbnail|decode FILE_OR_FOLDER... [--size N] [--threads T]
//
// `thumbnail` makes upright thumbnails of at most N pixels (default 200) as
// the frame reader does; `decode` decodes whole images. T files (default 1)
// are read at a time. The last line is "frames/s: X".

#include "Corvane/graphics/ImageReading.h"
#include "Corvane/graphics/ImageThumbailer.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Settings {
    int size = 200;
    int threads = 1;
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

const std::map<std::string, Mode>& modes()
{
    static const std::map<std::string, Mode> all{{"thumbnail", thumbnail}, {"decode", decode}};
    return all;
}

std::vector<QUrl> filesIn(const std::vector<std::filesystem::path>& inputs)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& input : inputs) {
        if (std::filesystem::is_directory(input)) {
            for (const auto& entry : std::filesystem::directory_iterator(input)) {
                if (entry.is_regular_file())
                    paths.push_back(entry.path());
            }
        } else {
            paths.push_back(input);
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<QUrl> files;
    for (const auto& path : paths)
        files.push_back(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    return files;
}

int usage()
{
    std::fprintf(stderr, "usage: image_bench thumbnail|decode FILE_OR_FOLDER... [--size N] [--threads T]\n");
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
        if ((argument == "--size" || argument == "--threads") && index + 1 < argc) {
            const int value = std::atoi(argv[++index]);
            if (value < 1)
                return usage();
            (argument == "--size" ? settings.size : settings.threads) = value;
        } else {
            inputs.emplace_back(argument);
        }
    }
    const std::vector<QUrl> files = filesIn(inputs);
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
