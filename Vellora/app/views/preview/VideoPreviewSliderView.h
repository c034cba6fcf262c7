#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/player/TimelineSliderView.h"
#include "Vellora/output/VideoPreviewerAssetStateObserver.h"
#include "Vellora/output/VideoPreviewerAssetTimeObserver.h"

#include "Platform/media/MediaTime.h"

#include <QtCore/QPointer>

#include <memory>
#include <optional>

namespace vellora {

class VideoPreviewer;
class VideoPreviewerAsset;

// The timeline of the preview movie: the cursor stands on the movie's
// current time, the clip bar spans the part that plays in a loop. Clicking or
// dragging seeks accurately, dragging a clip end moves it (the movie refuses
// an end that would cross the other), and playback pauses while the mouse is
// down. It works only while the previewer's movie is up to date; otherwise it
// is drawn dimmed without cursor or grips and its gestures do nothing. A new
// movie is taken up by itself when the previewer announces it.
class VideoPreviewSliderView : public TimelineSliderView {
    Q_OBJECT

public:
    explicit VideoPreviewSliderView(QWidget* parent = nullptr);

    const std::shared_ptr<VideoPreviewer>& previewer() const { return privatePreviewer; }
    // Binding the previewer already bound does nothing.
    void setPreviewer(std::shared_ptr<VideoPreviewer> previewer);
    // The movie the timeline follows: the previewer's as of the last binding
    // or state change.
    VideoPreviewerAsset* boundAsset() const { return privateAsset; }

    // Zero without a movie; else the duration times the fraction, kept within 0...1.
    platform::MediaTime time(double fraction) const;
    // 0 without a movie; else the time over the duration, kept within 0...1.
    double position(const platform::MediaTime& time) const;

    bool isActive() const override;
    double position() const override;
    double clipStart() const override;
    double clipEnd() const override;
    bool showsClipControls() const override { return isActive(); }
    bool showsCursor() const override { return isActive(); }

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
    void stopObserving() override;
    void startObserving() override;

private:
    VideoPreviewerAsset* currentAsset() const;
    // The bound movie while it is still the previewer's up-to-date one.
    VideoPreviewerAsset* usableAsset() const;
    void previewerDidChangeState();

    std::shared_ptr<VideoPreviewer> privatePreviewer;
    QPointer<VideoPreviewerAsset> privateAsset;
    std::optional<platform::MediaTime> privateLastTime;
    bool privateWasPlaying = false;
    Subscriptions previewerDidChangeStateSubscriber;
    VideoPreviewerAssetTimeObserver previewerAssetTimeObserver;
    VideoPreviewerAssetStateObserver previewerAssetStateObserver;
};

} // namespace vellora
