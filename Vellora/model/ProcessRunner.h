#pragma once

#include "Vellora/model/GenericProcess.h"

#include <functional>
#include <memory>
#include <vector>

namespace vellora {

// Runs a job: a fixed list of steps, one after the other, on a thread of the
// job's own, all sharing one state. It holds off sleep while the job runs,
// records the first error a step throws (which ends the chain) and closes the
// job as completed, cancelled or failed. The start and end handlers of the
// state run on the main thread around the steps, also after a cancel or a
// failure. Held by std::shared_ptr: a running job keeps its runner alive.
class ProcessRunner : public std::enable_shared_from_this<ProcessRunner> {
public:
    using ProcessMaker = std::function<std::unique_ptr<GenericProcess>(const std::shared_ptr<ProcessState>&)>;

    template <typename Process>
    static ProcessMaker step()
    {
        return [](const std::shared_ptr<ProcessState>& state) { return std::make_unique<Process>(state); };
    }

    static std::shared_ptr<ProcessRunner> make(std::shared_ptr<ProcessState> state, std::vector<ProcessMaker> process);

    ProcessRunner(const ProcessRunner&) = delete;
    ProcessRunner& operator=(const ProcessRunner&) = delete;

    const std::shared_ptr<ProcessState>& state() const { return processState; }

    // Starts the job when the state is configuring and returns at once; false
    // when it was not configuring. Announces a change either way.
    bool perform();
    // A processing job becomes cancelled (true); else nothing changes (false).
    // The steps notice it themselves. Announces a change either way.
    bool cancel();
    // A job that is not processing goes back to configuring (true), so that
    // `perform` may run it again; while processing nothing changes (false).
    bool reset();

private:
    ProcessRunner(std::shared_ptr<ProcessState> state, std::vector<ProcessMaker> process);

    void run();
    void beginActivity();
    void runProcesses();
    void finish();

    std::shared_ptr<ProcessState> processState;
    std::vector<ProcessMaker> processMakers;
};

} // namespace vellora
