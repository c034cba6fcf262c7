#include "Vellora/model/ProcessRunner.h"

#include "Vellora/model/RunningJobs.h"

#include "Platform/desktop/ProcessActivity.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace vellora {

namespace {

// Lower priorities for the less urgent jobs, so an export never makes the
// window sluggish.
void applyQualityOfService(ProcessStateData::QualityOfService qualityOfService)
{
    int niceness = 0;
    switch (qualityOfService) {
    case ProcessStateData::QualityOfService::background:
        niceness = 10;
        break;
    case ProcessStateData::QualityOfService::utility:
        niceness = 5;
        break;
    case ProcessStateData::QualityOfService::userInitiated:
        // Just below the interface's own thread, so that a long export never
        // starves the window it reports to.
        niceness = 2;
        break;
    case ProcessStateData::QualityOfService::userInteractive:
        return;
    }
    // On Linux a thread's own id sets the niceness of that thread alone; a
    // refusal only leaves the priority as it was. A job never runs above the
    // process it belongs to, even where it would be allowed to.
    const auto thread = static_cast<id_t>(gettid());
    (void)setpriority(PRIO_PROCESS, thread, std::max(niceness, getpriority(PRIO_PROCESS, thread)));
}

} // namespace

std::shared_ptr<ProcessRunner> ProcessRunner::make(std::shared_ptr<ProcessState> state, std::vector<ProcessMaker> process)
{
    return std::shared_ptr<ProcessRunner>(new ProcessRunner(std::move(state), std::move(process)));
}

ProcessRunner::ProcessRunner(std::shared_ptr<ProcessState> state, std::vector<ProcessMaker> process)
    : processState(std::move(state)), processMakers(std::move(process))
{
}

bool ProcessRunner::perform()
{
    return processState->mutate([&](ProcessStateData& data) {
        if (data.status != ProcessStateData::Status::configuring)
            return false;
        data.status = ProcessStateData::Status::processing;
        RunningJobs::add(*this);
        std::thread([self = shared_from_this(), qualityOfService = data.qualityOfService] {
            applyQualityOfService(qualityOfService);
            self->run();
            RunningJobs::remove(*self);
        }).detach();
        return true;
    });
}

bool ProcessRunner::cancel()
{
    return processState->mutate([](ProcessStateData& data) {
        if (data.status != ProcessStateData::Status::processing)
            return false;
        data.status = ProcessStateData::Status::cancelled;
        return true;
    });
}

bool ProcessRunner::reset()
{
    return processState->mutate([](ProcessStateData& data) {
        if (data.status == ProcessStateData::Status::processing)
            return false;
        data.reset();
        return true;
    });
}

void ProcessRunner::run()
{
    processState->runOnStart();
    beginActivity();
    runProcesses();
    finish();
    processState->runOnEnd();
}

void ProcessRunner::beginActivity()
{
    if (processState->data().activity)
        return;
    auto token = platform::ProcessActivity::begin(QStringLiteral("Process runner activity"));
    processState->mutate([&](ProcessStateData& data) { data.activity = std::move(token); });
}

void ProcessRunner::runProcesses()
{
    std::vector<std::unique_ptr<GenericProcess>> processes;
    processes.reserve(processMakers.size());
    try {
        for (const auto& maker : processMakers)
            processes.push_back(maker(processState));
        for (const auto& process : processes)
            process->refuseUnworkableSettings();
        for (const auto& process : processes)
            process->perform();
    } catch (...) {
        const auto error = std::current_exception();
        // A step that fails because the job was cancelled under it leaves the
        // job cancelled: a cancel is never reported as a failure.
        processState->mutate([&](ProcessStateData& data) {
            if (data.status != ProcessStateData::Status::cancelled)
                data.registerError(error);
        });
    }
}

void ProcessRunner::finish()
{
    // The job is closed whether or not an activity could be recorded, so it
    // never stays processing.
    if (processState->data().activity)
        processState->mutate([](ProcessStateData& data) { data.activity.reset(); });
    const bool finalizing = processState->mutate([](ProcessStateData& data) {
        if (!data.isProcessing())
            return false;
        data.step = ProcessStateData::Step::finalizing;
        return true;
    });
    if (!finalizing)
        return;
    processState->mutate([](ProcessStateData& data) {
        if (data.isProcessing())
            data.status = ProcessStateData::Status::completed;
    });
}

} // namespace vellora
