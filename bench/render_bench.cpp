// Measures the frame engine the way the application uses it.
//
//   render_bench luminance FILE_OR_FOLDER... [--threads T]
//
// `luminance` measures every frame's luminance from its 200-pixel upright
// thumbnail, as the deflickering job does, on T threads (default: every
// core), and prints "frames/s: X" last.

#include "Vellora/output/BitmapDataReader.h"
#include "Vellora/output/TimelapseWriterError.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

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
        files.push_back(platform::fileURL(path));
    return files;
}

int usage()
{
    std::fprintf(stderr, "usage: render_bench luminance FILE_OR_FOLDER... [--threads T]\n");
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
                } catch (const vellora::TimelapseWriterError& error) {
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::filesystem::path> inputs;
    for (int index = 2; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--threads" && index + 1 < argc) {
            threads = std::atoi(argv[++index]);
            if (threads < 1)
                return usage();
        } else {
            inputs.emplace_back(argument);
        }
    }
    const std::vector<QUrl> files = filesIn(inputs);
    if (files.empty())
        return usage();
    if (mode == "luminance")
        return measureLuminances(files, threads);
    return usage();
}
