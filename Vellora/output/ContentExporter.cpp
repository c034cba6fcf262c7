/*
 * Starts and cancels export jobs for one time-lapse. Each launch fills a fresh ProcessState,
 * attaches its callbacks, and gives it to a new runner whose steps share that state. The callbacks
 * are in place before the runner starts, so no early change is missed.
 */
#include "Vellora/output/ContentExporter.h"

#include "Vellora/output/DeflickeringProcess.h"
#include "Vellora/output/FileWritingProcess.h"

#include "Platform/foundation/NotificationCenter.h"

namespace vellora {

const std::string& ContentExporter::didChangeStateNotification()
{
    static const std::string name = "ContentExporterDidChangeStateNotification";
    return name;
}

std::shared_ptr<ContentExporter> ContentExporter::make(std::shared_ptr<Timelapse> timelapse)
{
    // The constructor is private, out of reach of std::make_shared; shared ownership is needed for
    // weak_from_this() in launchExport.
    return std::shared_ptr<ContentExporter>(new ContentExporter(std::move(timelapse)));
}

ContentExporter::ContentExporter(std::shared_ptr<Timelapse> timelapse) : privateTimelapse(std::move(timelapse)) {}

void ContentExporter::launchExport(std::function<void()> onEnd)
{
    if (isProcessing())
        return;
    // The previous job, if any, announces nothing more.
    privateState->onSet({});

    ProcessStateData data;
    data.frames = privateTimelapse->frames();
    data.edition = privateTimelapse->edition();
    data.timelapseExport = privateTimelapse->timelapseExport();
    data.qualityOfService = ProcessStateData::QualityOfService::userInitiated;

    auto state = ProcessState::make(std::move(data));
    // The exporter owns the state and the state holds this callback, so a strong pointer would
    // form a cycle.
    state->onSet([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), self.get());
    });
    state->onEnd(std::move(onEnd));
    // Deflickering goes first because it fills the luminance tables that frames are corrected
    // with.
    auto runner = ProcessRunner::make(state, {ProcessRunner::step<DeflickeringProcess>(), ProcessRunner::step<FileWritingProcess>()});
    privateState = std::move(state);
    privateRunner = std::move(runner);
    privateRunner->perform();
}

void ContentExporter::cancelExport()
{
    if (isProcessing() && privateRunner)
        privateRunner->cancel();
}

} // namespace vellora
