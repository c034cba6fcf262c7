// gui_bench slow-disk [WINDOWS]: run with the slow-folder library preloaded
// (LD_PRELOAD, as the tests do), and under taskset for a small machine.
// Relaunches WINDOWS windows (5 unless told) from folders whose disk does not
// answer and starts a luminance reading of frames on such a folder; then, at
// the same moment, imports a folder of a fast disk into a window of its own
// and opens the profiles sheet over one stored profile. Prints the time from
// asking to seeing for each, and last the longer. The disks answer again after
// 10 s, so a step that waited for them shows about that.

#include "BenchDocumentWindow.h"
#include "BenchSettingsHome.h"

#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/profiles/ProfileListWriter.h"
#include "Vellora/profiles/ProfileRecord.h"

#include "Platform/foundation/WorkPool.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtWidgets/QMainWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr qint64 holdMs = 10000;

// `count` frame files in `folder`, which is made; the importer tells images by extension.
std::vector<vellora::TimelapseFrame> writeFrames(const std::filesystem::path& folder, int count)
{
    std::filesystem::create_directories(folder);
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < count; ++index) {
        const auto file = folder / ("frame-" + std::to_string(index) + ".jpg");
        std::ofstream(file) << "not decoded";
        frames.emplace_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    return frames;
}

std::filesystem::path beside(const std::filesystem::path& folder, const char* suffix)
{
    return folder.parent_path() / (folder.filename().string() + suffix);
}

} // namespace

int runSlowDiskBench(const QStringList& arguments)
{
    bool readable = true;
    const int windows = arguments.isEmpty() ? 5 : arguments[0].toInt(&readable);
    if (arguments.size() > 1 || !readable || windows < 1) {
        std::fprintf(stderr, "usage: gui_bench slow-disk [WINDOWS]\n");
        return 2;
    }
    const BenchSettingsHome home;
    if (!home.isValid())
        return 1;
    vellora::ProfileRecord dawn;
    dawn.name = QStringLiteral("Dawn");
    vellora::ProfileListWriter::store({dawn});
    const std::filesystem::path root = home.path().toStdString();

    // The windows' saved states, taken while their folders still answer.
    std::vector<std::filesystem::path> heldFolders;
    std::vector<corvane::Json> states;
    std::vector<vellora::TimelapseFrame> readFrames;
    for (int window = 0; window <= windows; ++window) {
        heldFolders.push_back(root / ("held-" + std::to_string(window) + "-slow"));
        vellora::Document saved;
        saved.makeWindowControllers();
        readFrames = writeFrames(heldFolders.back(), 24);
        saved.timelapse().setFrames(readFrames);
        states.push_back(saved.encodeRestorableState());
    }
    for (const auto& folder : heldFolders)
        std::ofstream(beside(folder, ".held")).flush();
    const auto letGo = [&] {
        for (const auto& folder : heldFolders)
            std::filesystem::remove(beside(folder, ".held"));
    };

    std::vector<std::unique_ptr<vellora::Document>> restored;
    for (int window = 0; window < windows; ++window) {
        restored.push_back(std::make_unique<vellora::Document>());
        restored.back()->makeWindowControllers();
        restored.back()->restoreState(states[static_cast<std::size_t>(window)]);
    }
    // The last folder's frames are read for their luminance instead.
    vellora::Document reading;
    reading.makeWindowControllers();
    reading.timelapse().setFrames(readFrames);
    auto edition = reading.timelapse().edition();
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    reading.timelapse().setEdition(edition);
    reading.luminanceReader().readLuminances();
    const bool asked = serveMainLoopUntil([&] { return std::filesystem::exists(beside(heldFolders.front(), ".asked")); }, 20000);
    if (!asked) {
        letGo();
        std::fprintf(stderr, "the held folders were never asked about: preload the slow-folder library\n");
        return 1;
    }
    // Until the held work fills the pool it waits in, as it would on a machine this size.
    serveMainLoopUntil([] { return platform::diskWaitPool().activeThreadCount() == platform::diskWaitPool().maxThreadCount(); }, 5000);

    QMainWindow parent;
    parent.resize(1280, 800);
    parent.show();
    const auto fast = writeFrames(root / "fast", 24);
    vellora::Document imported;
    showBenchWindow(imported);
    std::unique_ptr<vellora::ProfileWindowController> sheet;
    std::optional<double> importMs;
    std::optional<double> profilesMs;
    QElapsedTimer clock;
    clock.start();
    imported.importChosenFrames({QUrl::fromLocalFile(QString::fromStdString((root / "fast").string()))});
    sheet = std::make_unique<vellora::ProfileWindowController>();
    sheet->beginSheet(&parent);
    bool held = true;
    const bool seen = serveMainLoopUntil(
        [&] {
            const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (!importMs && imported.timelapse().frames() == fast)
                importMs = now;
            if (!profilesMs && sheet->profileTableView()->model()->rowCount() == 1)
                profilesMs = now;
            if (held && clock.elapsed() > holdMs) {
                letGo();
                held = false;
            }
            return importMs && profilesMs;
        },
        600000);
    letGo();
    sheet.reset();
    serveMainLoopUntil([&] {
        return !reading.luminanceReader().isProcessing()
            && std::none_of(restored.begin(), restored.end(), [](const auto& document) { return document->isRestoring(); });
    }, 60000);
    if (!seen) {
        std::fprintf(stderr, "a step never showed\n");
        return 1;
    }
    std::printf("windows restoring from held folders: %d, reading on a held folder: yes, processors: %d\n", windows, QThread::idealThreadCount());
    std::printf("import asked to frames listed ms: %.1f\n", *importMs);
    std::printf("profiles sheet asked to list shown ms: %.1f\n", *profilesMs);
    std::printf("longest from asking to seeing ms: %.1f\n", std::max(*importMs, *profilesMs));
    return 0;
}
