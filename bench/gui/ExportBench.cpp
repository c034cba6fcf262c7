// gui_bench export FOLDER --edition EDITION.json --export EXPORT.json
//
// Opens FOLDER in a document window (offscreen unless a platform is set),
// shows the export section, applies the edit and export settings of the two
// JSON files (those export_bench takes), presses the section's export button
// and waits for the run to end, while a probe measures how long the main
// loop goes without serving events. Prints the job's changes of step and
// status, the output, the peak resident memory, the 99th-percentile and the
// longest main-loop pause during the run, then "frames/s: X" last: frames
// over the whole mode (window, import and export, less the section's fade),
// as export_bench counts its whole command. The overwrite preference is
// taken from EXPORT.json; the settings the run saves go to a private folder,
// not the user's. Exits 0 only when the job completed.

#include "bench/BenchExport.h"
#include "BenchDocumentWindow.h"
#include "BenchSettingsHome.h"
#include "MainLoopProbe.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/export/ExportSection.h"
#include "Vellora/app/sections/export/ExportView.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

namespace {

int exportUsage()
{
    std::fprintf(stderr, "usage: gui_bench export FOLDER --edition EDITION.json --export EXPORT.json\n");
    return 2;
}

// Serves the main loop until `condition` holds, however long that takes.
void waitUntil(const std::function<bool()>& condition)
{
    serveMainLoopUntil(condition, std::numeric_limits<qint64>::max());
}

} // namespace

int runExportBench(const QStringList& arguments)
{
    QElapsedTimer wholeRun;
    wholeRun.start();
    BenchExportArguments taken;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (!taken.take(arguments, index))
            return exportUsage();
    }
    if (!taken.isComplete())
        return exportUsage();
    const auto& [folder, editionPath, exportPath] = taken;

    const auto settings = readBenchExportSettings(editionPath, exportPath);
    if (!settings)
        return 1;
    const auto& [edition, exportSettings] = *settings;

    const BenchSettingsHome settingsHome;
    if (!settingsHome.isValid())
        return 1;
    vellora::SettingsKeys::standardDefaults().set(vellora::SettingsKeys::prefersOverwriteFiles(), exportSettings.overridesFiles);

    vellora::Document document;
    vellora::DocumentWindowController& controller = showBenchWindow(document);
    controller.setSection(vellora::DocumentContentSection::export_);
    controller.window()->activateWindow();

    document.frameImporter().importFrames({QUrl::fromLocalFile(folder)});
    waitUntil([&] { return !document.frameImporter().isProcessing(); });
    const auto frameCount = document.timelapse().frames().size();
    std::printf("frames: %zu\n", frameCount);
    if (frameCount == 0) {
        std::fprintf(stderr, "no frames in %s\n", qPrintable(folder));
        return 1;
    }
    document.timelapse().setEdition(edition);
    document.timelapse().setExport(exportSettings);

    vellora::ExportSection* section = nullptr;
    waitUntil([&] {
        section = qobject_cast<vellora::ExportSection*>(controller.documentContentViewController());
        return section && section->isOnScreen() && section->exportView()->exportVideoButton().isVisible();
    });
    // The button is pressed once the section has faded in over the one before
    // and stands alone, as a user sees it: a press during the fade would count
    // the fade's painting as pauses of the export. The fade's fixed duration is
    // no cost of the export and is left out of its time.
    QElapsedTimer fade;
    fade.start();
    waitUntil([&] {
        const QWidget* shown = section->view();
        return shown->parentWidget() && shown->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
    });
    const qint64 fadeNanoseconds = fade.nsecsElapsed();

    vellora::ContentExporter& exporter = document.contentExporter();
    std::string lastLine;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        vellora::ContentExporter::didChangeStateNotification(), &exporter, [&](const platform::Notification&) {
            const auto [step, status] = exporter.readState([](const vellora::ProcessStateData& job) { return std::pair(job.step, job.status); });
            const std::string line = std::string(step.rawText()) + " " + std::string(status.rawText());
            if (line != lastLine) {
                std::printf("%s\n", line.c_str());
                lastLine = line;
            }
        });

    MainLoopProbe probe;
    probe.start();
    section->exportView()->exportVideoButton().click();
    waitUntil([&] { return exporter.readState([](const vellora::ProcessStateData& job) { return job.isProcessFinished() && !job.activity; }); });
    probe.stop();
    const double seconds = static_cast<double>(wholeRun.nsecsElapsed() - fadeNanoseconds) / 1e9;
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    return reportBenchExportEnd(exporter.state(), frameCount, seconds, [&] {
        std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
        std::printf("main-loop p99 pause ms: %.1f\n", probe.percentile(0.99));
    });
}
