#pragma once

#include "Vellora/model/ProcessRunner.h"
#include "Vellora/model/Timelapse.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vellora {

// Runs the export of one time-lapse in the background: a snapshot of its
// frames, edit settings and export settings is measured (when deflickering)
// and written, while the document stays free to change. One job at a time.
// Every change of the job is announced on the main thread with
// "ContentExporterDidChangeStateNotification" (sender: the exporter).
// Used on the main thread only.
class ContentExporter : public std::enable_shared_from_this<ContentExporter> {
public:
    static const std::string& didChangeStateNotification();

    static std::shared_ptr<ContentExporter> make(std::shared_ptr<Timelapse> timelapse);

    ContentExporter(const ContentExporter&) = delete;
    ContentExporter& operator=(const ContentExporter&) = delete;

    const std::shared_ptr<Timelapse>& timelapse() const { return privateTimelapse; }
    // A copy of the current (or last) job's data.
    ProcessStateData state() const { return privateState->data(); }
    // What `reader` gives from the current (or last) job's data, without copying it.
    template <typename Reader>
    auto readState(Reader&& reader) const
    {
        return privateState->read(std::forward<Reader>(reader));
    }
    bool isProcessing() const { return readState([](const ProcessStateData& data) { return data.isProcessing(); }); }
    bool canLaunchExport() const { return !isProcessing(); }
    bool canCancelExport() const { return isProcessing(); }

    // Starts an export unless one is processing (then nothing happens and
    // `onEnd` is never called). `onEnd` runs once on the main thread when the
    // job ends, completed, cancelled or failed.
    void launchExport(std::function<void()> onEnd);
    void cancelExport();

private:
    explicit ContentExporter(std::shared_ptr<Timelapse> timelapse);

    std::shared_ptr<Timelapse> privateTimelapse;
    std::shared_ptr<ProcessState> privateState = ProcessState::make();
    std::shared_ptr<ProcessRunner> privateRunner;
};

} // namespace vellora
