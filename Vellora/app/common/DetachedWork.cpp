#include "Vellora/app/common/DetachedWork.h"

#include "Platform/foundation/ApplicationEnd.h"
#include "Platform/foundation/EventLoopQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vellora {

namespace {

std::atomic<int> piecesRunning{0};

} // namespace

struct DetachedWork::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    // None once the work has gone: results are dropped from then on.
    QObject* owner = nullptr;
    int running = 0;
};

DetachedWork::DetachedWork(QObject* owner, std::chrono::milliseconds endLimit_)
    : shared(std::make_shared<Shared>()), endLimit(endLimit_)
{
    shared->owner = owner;
}

DetachedWork::~DetachedWork()
{
    std::unique_lock lock(shared->mutex);
    shared->owner = nullptr;
    shared->ended.wait_for(lock, platform::ApplicationEnd::waitLimit(endLimit), [&] { return shared->running == 0; });
}

void DetachedWork::start(Piece piece)
{
    {
        const std::lock_guard lock(shared->mutex);
        ++shared->running;
    }
    ++piecesRunning;
    std::thread([shared = shared, piece = std::move(piece)] {
        HandBack handBack = piece();
        {
            const std::lock_guard lock(shared->mutex);
            // Handed to the owner itself, whose end drops it if it has not run by then.
            if (shared->owner)
                platform::EventLoopQueue::async(shared->owner, std::move(handBack));
            --shared->running;
            shared->ended.notify_all();
        }
        --piecesRunning;
    }).detach();
}

int DetachedWork::runningCount()
{
    return piecesRunning;
}

} // namespace vellora
