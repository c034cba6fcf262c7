#pragma once

#include "Vellora/model/ProcessState.h"

#include <memory>

namespace vellora {

// One step of a background job. A step reads its inputs from the job's state
// and writes its results and progress there; it decides itself what to do
// once the job is no longer processing (after a cancel). An exception ends
// the job failed.
class GenericProcess {
public:
    explicit GenericProcess(std::shared_ptr<ProcessState> state) : processState(std::move(state)) {}
    GenericProcess(const GenericProcess&) = delete;
    GenericProcess& operator=(const GenericProcess&) = delete;
    virtual ~GenericProcess() = default;

    const std::shared_ptr<ProcessState>& state() const { return processState; }
    // Throws when the job's settings are ones this step can never carry out.
    // The runner asks every step before any step works, so that a job bound
    // to fail at its last step fails before the first one reads a frame.
    virtual void refuseUnworkableSettings() {}
    virtual void perform() = 0;

private:
    std::shared_ptr<ProcessState> processState;
};

} // namespace vellora
