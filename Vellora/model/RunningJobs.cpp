#include "Vellora/model/RunningJobs.h"

#include "Vellora/model/ProcessRunner.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace vellora {

namespace {

struct Listing {
    std::mutex mutex;
    std::set<ProcessRunner*> runners;
};

// Never destroyed: a job's thread is detached, and may take itself off the
// list while an ending program already tears down its statics.
Listing& listing()
{
    static auto* const instance = new Listing;
    return *instance;
}

} // namespace

std::size_t RunningJobs::count()
{
    const std::lock_guard lock(listing().mutex);
    return listing().runners.size();
}

void RunningJobs::cancelAll()
{
    std::vector<std::shared_ptr<ProcessRunner>> running;
    {
        const std::lock_guard lock(listing().mutex);
        for (ProcessRunner* runner : listing().runners)
            running.push_back(runner->shared_from_this());
    }
    for (const auto& runner : running)
        runner->cancel();
}

void RunningJobs::add(ProcessRunner& runner)
{
    const std::lock_guard lock(listing().mutex);
    listing().runners.insert(&runner);
}

void RunningJobs::remove(ProcessRunner& runner)
{
    const std::lock_guard lock(listing().mutex);
    listing().runners.erase(&runner);
}

} // namespace vellora
