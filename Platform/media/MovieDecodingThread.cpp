/*
 * Runs a MovieReader on a worker thread, with requests going in and frames coming out through two
 * one-place slots under one mutex. A request fills `waiting`; the thread takes it, decodes and
 * leaves the answer in `undelivered`, which a task queued on the main thread hands to the
 * callback. Something newer replaces what a slot holds, except that steps are added to a waiting
 * request. Destruction sets `stopping`, wakes the thread and joins it.
 */
#include "Platform/media/MovieDecodingThread.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/MovieReader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

struct Request {
    std::uint64_t number = 0;
    // Where to go first; none to step from the frame decoded last.
    std::optional<MovieDecodingThread::Seek> seek;
    int stepCount = 0;
};

// Moves the reader by whole frames from the frame it holds, within the movie.
void stepFrames(MovieReader& reader, int count)
{
    const MediaTime frame = reader.frameDuration();
    const MediaTime shown = reader.currentFrameTime().isNumeric() ? reader.currentFrameTime() : MediaTime::zero();
    // An indefinite duration stays indefinite here and ranks above every number, so a movie of
    // unknown length sets no upper limit.
    const MediaTime lastFrame = std::max(MediaTime::zero(), reader.duration() - frame);
    const MediaTime target = std::clamp(shown + MediaTime::multiply(frame, count), MediaTime::zero(), lastFrame);
    // Half a frame past the target keeps rounded frame times on the right frame.
    reader.seekAccurately(target + MediaTime::multiplyByRatio(frame, 1, 2));
}

} // namespace

struct MovieDecodingThread::Shared : std::enable_shared_from_this<Shared> {
    std::function<void(DecodedFrame)> deliver;
    // Atomic because the reader's interrupt check reads it without the mutex.
    std::atomic<bool> stopping = false;
    std::mutex mutex;
    std::condition_variable requested;
    std::optional<Request> waiting;
    std::optional<DecodedFrame> undelivered;
    std::thread thread;

    void run(const std::filesystem::path& url);
    std::optional<Request> takeRequest();
    DecodedFrame decode(MovieReader* reader, const Request& request);
    void publish(DecodedFrame frame);
};

void MovieDecodingThread::Shared::run(const std::filesystem::path& url)
{
    std::unique_ptr<MovieReader> reader;
    try {
        reader = std::make_unique<MovieReader>(url, [this] { return stopping.load(); });
    } catch (const MediaError& error) {
        // An interrupted open also ends in a MediaError, so nothing is reported while stopping.
        // After a real failure `reader` stays null and requests are still answered, as unreadable.
        if (!stopping)
            reportDiagnostic(DiagnosticStream::standardError, error.what());
    }
    while (const std::optional<Request> request = takeRequest())
        publish(decode(reader.get(), *request));
}

std::optional<Request> MovieDecodingThread::Shared::takeRequest()
{
    std::unique_lock lock(mutex);
    requested.wait(lock, [this] { return stopping || waiting; });
    if (stopping)
        return std::nullopt;
    std::optional<Request> request = std::move(waiting);
    waiting.reset();
    return request;
}

MovieDecodingThread::DecodedFrame MovieDecodingThread::Shared::decode(MovieReader* reader, const Request& request)
{
    DecodedFrame decoded{request.number, reader != nullptr, nullptr, MediaTime::invalid()};
    if (!reader)
        return decoded;
    try {
        if (request.seek)
            reader->seek(request.seek->time, request.seek->toleranceBefore, request.seek->toleranceAfter);
        // Steps applied after the seek count from the frame it reached. Steps that cancel out to 0
        // still get an answer: the frame already held.
        if (request.stepCount != 0)
            stepFrames(*reader, request.stepCount);
        // If converting the pixels throws, the time stays invalid as well.
        decoded.pixels = reader->currentFrame();
        decoded.time = reader->currentFrameTime();
    } catch (const MediaError& error) {
        if (!stopping)
            reportDiagnostic(DiagnosticStream::standardError, error.what());
    }
    return decoded;
}

void MovieDecodingThread::Shared::publish(DecodedFrame frame)
{
    {
        const std::lock_guard guard(mutex);
        // A frame still waiting for the main thread is replaced; its delivery is already queued.
        const bool queued = undelivered.has_value();
        undelivered = std::move(frame);
        if (queued)
            return;
    }
    // The weak pointer lets a task that runs after the state is gone do nothing.
    MainThread::async([weakShared = weak_from_this()] {
        const std::shared_ptr<Shared> owner = weakShared.lock();
        if (!owner)
            return;
        // Taken out under the lock but delivered outside it, so the callback can make a new
        // request without deadlock. `owner` keeps the state alive until the callback returns.
        std::optional<DecodedFrame> latest;
        {
            const std::lock_guard guard(owner->mutex);
            latest.swap(owner->undelivered);
        }
        if (latest)
            owner->deliver(std::move(*latest));
    });
}

MovieDecodingThread::MovieDecodingThread(std::filesystem::path url, std::function<void(DecodedFrame)> deliver)
    : shared(std::make_shared<Shared>())
{
    shared->deliver = std::move(deliver);
    // The destructor joins the thread before the state can go.
    shared->thread = std::thread([state = shared.get(), path = std::move(url)] { state->run(path); });
}

MovieDecodingThread::~MovieDecodingThread()
{
    {
        const std::lock_guard guard(shared->mutex);
        // Set under the mutex although it is atomic: otherwise the change could fall between the
        // thread's check and its wait, the wake-up would be lost and join() would hang.
        shared->stopping = true;
    }
    shared->requested.notify_all();
    shared->thread.join();
}

void MovieDecodingThread::requestSeek(std::uint64_t request, const Seek& seek)
{
    {
        const std::lock_guard guard(shared->mutex);
        // Replaces the whole request, including steps already added to it.
        shared->waiting = Request{request, seek, 0};
    }
    shared->requested.notify_all();
}

void MovieDecodingThread::requestStep(std::uint64_t request, int count)
{
    {
        const std::lock_guard guard(shared->mutex);
        if (shared->waiting) {
            // A waiting seek is kept and the step follows it. Waiting steps of 2 and then -1
            // become one move of 1, answered once under the later number.
            shared->waiting->number = request;
            shared->waiting->stepCount += count;
        } else {
            shared->waiting = Request{request, std::nullopt, count};
        }
    }
    shared->requested.notify_all();
}

} // namespace platform
