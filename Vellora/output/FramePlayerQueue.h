#pragma once

#include "Vellora/output/FramePlayerRequest.h"
#include "Vellora/output/FrameRenderingQueue.h"
#include "Vellora/output/ImageRenderer.h"
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include <functional>
#include <memory>
#include <string>

namespace vellora {

class FramePlayer;

// The engine of the frame player. It holds the current request, fitted to
// the time-lapse's frames; decides whether the frame on screen is stale;
// renders one frame at a time off the main thread and hands each result over
// on the main thread; and announces every change with
// "FramePlayerDidChangeStateNotification", sent by its player. There is no
// timer: while playing, the next frame is asked for once one has been
// delivered, so the playing speed is the rendering speed. A change of the
// time-lapse's frames or edit settings applies the current request again.
//
// Everything but the rendering itself happens on the main thread.
class FramePlayerQueue : public std::enable_shared_from_this<FramePlayerQueue> {
public:
    // Renders the frame of a prepared renderer into its `renderedImage`, on a
    // rendering thread; it leaves the renderer without images when the frame
    // cannot be read.
    using RenderStep = std::function<void(ImageRenderer&)>;

    // Applies the default request, which queues a first rendering.
    static std::shared_ptr<FramePlayerQueue> make(std::shared_ptr<Timelapse> timelapse, RenderStep renderStep = renderFrame);
    // The frame renderer's stages, from the source image to the bitmap.
    static void renderFrame(ImageRenderer& renderer);
    ~FramePlayerQueue();
    FramePlayerQueue(const FramePlayerQueue&) = delete;
    FramePlayerQueue& operator=(const FramePlayerQueue&) = delete;

    static const std::string& didChangeStateNotification();

    // The sender of the notifications; nothing is posted while it is absent.
    void setPlayer(const std::shared_ptr<FramePlayer>& player) { privatePlayer = player; }
    const std::shared_ptr<Timelapse>& timelapse() const { return privateTimelapse; }

    const FramePlayerRequest& request() const { return privateRequest; }
    // Nothing happens for a request equal to the current one.
    void update(const FramePlayerRequest& request);
    // Checks the frame again against the time-lapse's frames now.
    void reloadLastRequest() { handleRequest(privateRequest); }

    // What should be on screen.
    const ImageRenderer& inputRenderer() const { return privateInputRenderer; }
    // What is on screen: the rendering delivered last.
    const ImageRenderer& outputRenderer() const { return privateOutputRenderer; }
    // Playing, or a rendering running or waiting.
    bool isProcessing() const { return privateRequest.isPlaying || privateOperationQueue.hasWork(); }

    // Whether `renderer` shows something else than the current input: another
    // frame file (or a frame where there was none, or the reverse), other
    // steps, or edit settings that differ in a step it renders. A new size,
    // playing or clip alone needs no rendering.
    bool needsRendering(const ImageRenderer& renderer) const;

private:
    FramePlayerQueue(std::shared_ptr<Timelapse> timelapse, RenderStep renderStep);

    void handleRequest(const FramePlayerRequest& request);
        void handOver(ImageRenderer renderer);
    // Moves playing on by one frame from the main event loop, never from
    // inside a request, so frames that need no rendering cannot pile up calls.
    void scheduleAdvance();
    void advance(std::int64_t count);
    void postStateNotification() const;

    FrameRenderingQueue privateOperationQueue;
    std::shared_ptr<Timelapse> privateTimelapse;
    RenderStep renderStep;
    FramePlayerRequest privateRequest;
    ImageRenderer privateInputRenderer;
    ImageRenderer privateOutputRenderer;
    std::weak_ptr<FramePlayer> privatePlayer;
    bool isAdvanceScheduled = false;
    std::unique_ptr<corvane::MultiNoteSubscriber> timelapseDidChangeSubscriber;
};

} // namespace vellora
