#pragma once

#include "Vellora/output/FramePlayerQueue.h"
#include "Vellora/output/NavigablePlayerItem.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vellora {

// Shows and navigates the frames of a time-lapse: a thin front of one
// FramePlayerQueue. Reading a property gives the field of the queue's
// current, normalised request (an index set out of range reads back
// wrapped) or of the frame delivered last; setting one hands the queue a
// copy of the request with that field changed. "FramePlayerDidChangeStateNotification"
// is posted with the player as sender. Main thread only.
class FramePlayer : public NavigablePlayerItem, public std::enable_shared_from_this<FramePlayer> {
public:
    // The frame renderer draws the frames unless the caller passes another step.
    static std::shared_ptr<FramePlayer> make(std::shared_ptr<Timelapse> timelapse,
                                             FramePlayerQueue::RenderStep renderStep = FramePlayerQueue::renderFrame);

    const std::shared_ptr<Timelapse>& timelapse() const { return queue->timelapse(); }
    FramePlayerQueue& playerQueue() const { return *queue; }

    RenderingSteps steps() const { return queue->request().steps; }
    void setSteps(RenderingSteps steps);
    platform::Size imageSize() const { return queue->request().imageSize; }
    void setImageSize(platform::Size imageSize);
    bool isPlaying() const { return queue->request().isPlaying; }
    void setPlaying(bool isPlaying);
    std::int64_t index() const { return queue->request().index; }
    void setIndex(std::int64_t index);
    std::optional<std::int64_t> clipStart() const { return queue->request().clipStart; }
    // None removes the bound.
    void setClipStart(std::optional<std::int64_t> clipStart);
    std::optional<std::int64_t> clipEnd() const { return queue->request().clipEnd; }
    void setClipEnd(std::optional<std::int64_t> clipEnd);
    std::int64_t count() const { return static_cast<std::int64_t>(timelapse()->frames().size()); }

    // The image of the frame delivered last; none before the first delivery
    // or when that frame gave no image.
    const std::optional<platform::Image>& displayedImage() const { return queue->outputRenderer().renderedImage; }
    // The edit settings the frame delivered last was rendered with.
    const TimelapseEdition& displayedEdition() const { return queue->outputRenderer().edition; }
    std::optional<TimelapseFrame> displayedFrame() const { return queue->outputRenderer().frame(); }
    bool isProcessing() const { return queue->isProcessing(); }
    // A rendering with other steps has been asked for and not delivered yet.
    bool isChangingTarget() const { return queue->inputRenderer().steps != queue->outputRenderer().steps; }

    bool canPlay() const { return !isPlaying(); }
    void play() { setPlaying(true); }
    void pause() { setPlaying(false); }

    bool canPlayPause() const override { return count() > 0; }
    bool canSeekFirstFrame() const override { return count() > 0; }
    bool canSeekLastFrame() const override { return count() > 0; }
    void playPause() override { setPlaying(!isPlaying()); }
    // First and last frame ignore the clip; previous and next move inside it
    // and wrap at its ends.
    void seekFirstFrame() override { setIndex(0); }
    void seekPreviousFrame() override;
    void seekNextFrame() override;
    void seekLastFrame() override { setIndex(count() - 1); }

private:
    explicit FramePlayer(std::shared_ptr<FramePlayerQueue> queue);

    template <typename Change>
    void changeRequest(Change change)
    {
        FramePlayerRequest request = queue->request();
        change(request);
        queue->update(request);
    }

    std::shared_ptr<FramePlayerQueue> queue;
};

} // namespace vellora
