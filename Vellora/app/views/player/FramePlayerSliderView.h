#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/player/TimelineSliderView.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vellora {

class FramePlayer;

// The timeline of the frame player: the cursor stands on the player's frame,
// the clip bar spans its clip, and an accent-coloured mark stands on every
// frame that holds an adjustment keyframe. Clicking or dragging seeks,
// dragging a clip end moves it, clicking a mark jumps to its frame without
// starting a drag. Playback pauses while the mouse is down and resumes after.
// It changes the player only by handing its queue modified requests.
class FramePlayerSliderView : public TimelineSliderView {
    Q_OBJECT

public:
    explicit FramePlayerSliderView(QWidget* parent = nullptr);

    const std::shared_ptr<FramePlayer>& framePlayer() const { return boundPlayer; }
    // Binding the player already bound does nothing.
    void setFramePlayer(const std::shared_ptr<FramePlayer>& player);

    // The frame of a fraction (0 without a player or frames) and back. With
    // n frames, frame j stands at j / (n - 1); a single frame stands at 1.
    std::int64_t index(double fraction) const;
    double position(std::int64_t index) const;
    // The mark of a keyframe's frame, 3 points wide, centred where the cursor
    // stands on that frame.
    platform::Rect keyframeRect(std::int64_t index) const;

    bool isActive() const override;
    double position() const override;
    double clipStart() const override;
    double clipEnd() const override;
    bool showsClipControls() const override { return isActive(); }
    bool showsCursor() const override { return isActive(); }

    const Subscriptions& subscriptions() const { return followed; }

protected:
    void seekPlayerPosition(double fraction) override;
    void savePlayerClipStart(double fraction) override;
    void savePlayerClipEnd(double fraction) override;
    void saveCurrentPosition() override;
    void restoreCurrentPosition() override;
    void cleanCurrentPosition() override;
    void temporaryPause() override;
    void temporaryPlay() override;
    void seekPreviousFrame() override;
    void seekNextFrame() override;
    void playPause() override;
    void startObserving() override;
    void stopObserving() override;
    bool shouldTrackMouseDown(platform::Point point) override;
    void drawSliderDecorations(QPainter& painter) override;

    void mouseMoveEvent(QMouseEvent* event) override;

private:
    template <typename Change>
    void changeRequest(Change change);
    std::int64_t frameCount() const;
    std::optional<std::int64_t> keyframeAt(platform::Point point) const;

    std::shared_ptr<FramePlayer> boundPlayer;
    std::optional<std::int64_t> lastIndex;
    bool wasPlaying = false;
    Subscriptions followed;
};

} // namespace vellora
