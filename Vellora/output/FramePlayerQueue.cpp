/*
 * Turns requests for a frame into background renderings and keeps playing going. A request is
 * fitted to the time-lapse and compared with the input renderer; only a stale frame sends a copy
 * of that renderer to the operation queue, and the result comes back on the main thread as the
 * output renderer. While playing, the next step starts from that delivery, or from a scheduled
 * call when nothing needed rendering, and takes the same path again.
 */
#include "Vellora/output/FramePlayerQueue.h"

#include "Vellora/output/FramePlayer.h"

#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"

#include <utility>

namespace vellora {

const std::string& FramePlayerQueue::didChangeStateNotification()
{
    static const std::string name = "FramePlayerDidChangeStateNotification";
    return name;
}

std::shared_ptr<FramePlayerQueue> FramePlayerQueue::make(std::shared_ptr<Timelapse> timelapse, RenderStep renderStep)
{
    std::shared_ptr<FramePlayerQueue> queue(new FramePlayerQueue(std::move(timelapse), std::move(renderStep)));
    queue->timelapseDidChangeSubscriber->objects = {queue->privateTimelapse};
    queue->timelapseDidChangeSubscriber->subscribe(queue, [](FramePlayerQueue& self, const platform::Notification&) {
        self.postStateNotification();
        self.reloadLastRequest();
    });
    // Calls handleRequest directly, since update would skip a default request as equal to the one
    // already stored. It also has to wait until a shared_ptr owns the queue, because
    // weak_from_this gives an empty pointer inside the constructor.
    queue->handleRequest(FramePlayerRequest());
    return queue;
}

void FramePlayerQueue::renderFrame(ImageRenderer& renderer)
{
    // A frame that cannot be read shows nothing, not the frame before it.
    renderer.sourceImage.reset();
    renderer.editedImage.reset();
    renderer.blendedImage.reset();
    renderer.renderedImage.reset();
    renderer.createSourceImage();
    renderer.createEditedImage();
    renderer.createRenderedImage();
}

// Members are initialised in the order the class declares them, so the input renderer must stay
// declared before the output renderer, which takes its context.
FramePlayerQueue::FramePlayerQueue(std::shared_ptr<Timelapse> timelapse, RenderStep step)
    : privateTimelapse(std::move(timelapse)),
      renderStep(std::move(step)),
      // Both renderers share one drawing context.
      privateInputRenderer(std::make_shared<const platform::RenderContext>()),
      privateOutputRenderer(privateInputRenderer.context),
      timelapseDidChangeSubscriber(makeTimelapseDidChangeSubscriber())
{
}

FramePlayerQueue::~FramePlayerQueue()
{
    timelapseDidChangeSubscriber->unsubscribe();
}

void FramePlayerQueue::update(const FramePlayerRequest& request)
{
    // The stored request is already normalised: with 10 frames, index 10 differs from a stored 0
    // and is handled, though it ends as 0 again.
    if (request != privateRequest)
        handleRequest(request);
}

bool FramePlayerQueue::needsRendering(const ImageRenderer& rendering) const
{
    const auto frame = rendering.frame();
    const auto current = privateInputRenderer.frame();
    // Compares files, not indexes, so a frame that only moved in the list stays valid. After the
    // first test both are present or both absent, so checking `frame` covers `current` too.
    if (frame.has_value() != current.has_value() || (frame && frame->url() != current->url()))
        return true;
    if (rendering.steps != privateInputRenderer.steps)
        return true;
    return !(rendering.edition.stepDiff(privateInputRenderer.edition) & rendering.steps).isEmpty();
}

void FramePlayerQueue::handleRequest(const FramePlayerRequest& request)
{
    const auto count = static_cast<std::int64_t>(privateTimelapse->frames().size());
    FramePlayerRequest normalized = request.normalized(count);
    // Playing needs a range of two frames at least; it stops at once on a
    // shorter one, also when the request shows another frame.
    const std::int64_t lo = normalized.clipStart.value_or(0);
    const std::int64_t hi = normalized.clipEnd.value_or(count);
    if (hi - lo < 2)
        normalized.pause();

    ImageRenderer rendering = privateInputRenderer;
    rendering.index = normalized.index;
    rendering.steps = normalized.steps;
    rendering.imageSize = normalized.imageSize;
    rendering.frames = privateTimelapse->frames();
    rendering.edition = privateTimelapse->edition();
    // Must run before privateInputRenderer is replaced, or the new input would be compared with
    // itself and never found stale.
    const bool needs = needsRendering(rendering);

    privateRequest = normalized;
    privateInputRenderer = std::move(rendering);
    postStateNotification();

    if (needs) {
        privateOperationQueue.replaceWaiting(
            [weakSelf = weak_from_this(), step = renderStep, copy = privateInputRenderer]() mutable {
                platform::MainThread::async([weakSelf] {
                    if (const auto self = weakSelf.lock())
                        self->postStateNotification();
                });
                step(copy);
                platform::MainThread::async([weakSelf, rendered = std::move(copy)]() mutable {
                    if (const auto self = weakSelf.lock())
                        self->handOver(std::move(rendered));
                });
            });
        // handOver moves playing on after this rendering; scheduling here as well would advance
        // twice.
        return;
    }
    if (privateRequest.isPlaying)
        scheduleAdvance();
}

void FramePlayerQueue::handOver(ImageRenderer renderer)
{
    const auto count = static_cast<std::int64_t>(renderer.frames.size());
    privateOutputRenderer = std::move(renderer);
    postStateNotification();
    if (privateRequest.isPlaying)
        advance(count);
}

void FramePlayerQueue::scheduleAdvance()
{
    if (isAdvanceScheduled)
        return;
    isAdvanceScheduled = true;
    platform::MainThread::async([weakSelf = weak_from_this()] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        // Cleared before advancing, since advance can lead back to scheduleAdvance, where a flag
        // still set would drop the next step and stop playing.
        self->isAdvanceScheduled = false;
        if (self->privateRequest.isPlaying)
            self->advance(static_cast<std::int64_t>(self->privateTimelapse->frames().size()));
    });
}

void FramePlayerQueue::advance(std::int64_t count)
{
    // Steps a copy, because update ignores a request equal to the stored one.
    FramePlayerRequest next = privateRequest;
    next.seekNextFrame(count);
    update(next);
}

void FramePlayerQueue::postStateNotification() const
{
    if (const auto player = privatePlayer.lock())
        platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), player.get());
}

} // namespace vellora
