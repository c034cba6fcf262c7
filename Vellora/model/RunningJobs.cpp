#include "Vellora/model/RunningJobs.h"

#include "Vellora/model/ProcessRunner.h"

#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace vellora {

namespace {

std::mutex listMutex;
std::set<ProcessRunner*> listed;

} // namespace

std::size_t RunningJobs::count()
{
    const std::lock_guard lock(listMutex);
    return listed.size();
}

void RunningJobs::cancelAll()
{
    std::vector<std::shared_ptr<ProcessRunner>> running;
    {
        const std::lock_guard lock(listMutex);
        for (ProcessRunner* runner : listed)
            running.push_back(runner->shared_from_this());
    }
    for (const auto& runner : running)
        runner->cancel();
}

void RunningJobs::add(ProcessRunner& runner)
{
    const std::lock_guard lock(listMutex);
    listed.insert(&runner);
}

void RunningJobs::remove(ProcessRunner& runner)
{
    const std::lock_guard lock(listMutex);
    listed.erase(&runner);
}

} // namespace vellora
