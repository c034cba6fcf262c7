/*
 * Converts between fractions of the timeline and times of the preview movie, and carries out the
 * slider's gestures on that movie. What is drawn comes from the bound movie, privateAsset, while
 * playback commands go to the previewer's current one; seeking to a fraction and moving a clip end
 * need both to be the same. Previewer notifications move the binding and its observers to a new
 * movie. A time saved by saveCurrentPosition() takes the cursor over until it is restored or
 * cleaned.
 */
#include "Vellora/app/views/preview/VideoPreviewSliderView.h"

#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/graphics/MediaTimeExtensions.h"

#include <algorithm>

namespace vellora {

namespace {

// 1.2 becomes 1 and -0.1 becomes 0. The argument order also turns NaN into 0: min() passes it on,
// and max() then returns its first argument.
double limited(double fraction)
{
    return std::max(0.0, std::min(fraction, 1.0));
}

} // namespace

VideoPreviewSliderView::VideoPreviewSliderView(QWidget* parent)
    : TimelineSliderView(parent), previewerDidChangeStateSubscriber([this] { previewerDidChangeState(); })
{
}

VideoPreviewerAsset* VideoPreviewSliderView::currentAsset() const
{
    return privatePreviewer ? privatePreviewer->asset() : nullptr;
}

VideoPreviewerAsset* VideoPreviewSliderView::usableAsset() const
{
    // Between an edit and the previewer's word about it, the bound movie is
    // already out of date: it is not changed any more.
    return privateAsset && privateAsset.data() == currentAsset() ? privateAsset.data() : nullptr;
}

void VideoPreviewSliderView::setPreviewer(std::shared_ptr<VideoPreviewer> previewer)
{
    if (previewer == privatePreviewer)
        return;
    privatePreviewer = std::move(previewer);
    // Bound here because setting a previewer sends no notification by itself.
    privateAsset = currentAsset();
    stopObserving();
    startObserving();
    refresh();
}

void VideoPreviewSliderView::stopObserving()
{
    previewerDidChangeStateSubscriber.unsubscribe();
    previewerAssetTimeObserver.unobserve();
    previewerAssetStateObserver.unobserve();
}

void VideoPreviewSliderView::startObserving()
{
    if (!privatePreviewer)
        return;
    // The previewer is followed even without a movie, so that its first one is noticed.
    previewerDidChangeStateSubscriber.subscribe({{VideoPreviewer::didChangeStateNotification(), privatePreviewer.get()}});
    if (VideoPreviewerAsset* asset = currentAsset()) {
        // While the movie plays only the cursor moves: a repaint is enough.
        previewerAssetTimeObserver.asset = asset;
        previewerAssetTimeObserver.observe<VideoPreviewSliderView>(this, [](VideoPreviewSliderView& view) { view.update(); });
        previewerAssetStateObserver.asset = asset;
        previewerAssetStateObserver.observe<VideoPreviewSliderView>(this, [](VideoPreviewSliderView& view) { view.refresh(); });
    }
}

void VideoPreviewSliderView::previewerDidChangeState()
{
    VideoPreviewerAsset* asset = currentAsset();
    // Many state changes, such as progress, leave the movie the same; the observers are then left
    // as they are.
    if (asset == privateAsset.data())
        return;
    privateAsset = asset;
    stopObserving();
    startObserving();
    refresh();
}

platform::MediaTime VideoPreviewSliderView::time(double fraction) const
{
    if (!privateAsset)
        return platform::MediaTime::zero();
    // With a duration of 20 s, 0.25 gives 5 s and 1.5 gives the full 20 s.
    return platform::MediaTime::multiplyByFloat64(privateAsset->duration(), limited(fraction));
}

double VideoPreviewSliderView::position(const platform::MediaTime& time) const
{
    if (!privateAsset)
        return 0;
    const double duration = corvane::safeSeconds(privateAsset->duration());
    // 5 s of 20 s gives 0.25. A duration of zero gives 0 instead of a division by zero.
    return duration > 0 ? limited(corvane::safeSeconds(time) / duration) : 0;
}

bool VideoPreviewSliderView::isActive() const
{
    // Asks the previewer and not the binding, so the timeline goes inactive as soon as the movie
    // is out of date.
    return currentAsset() != nullptr;
}

double VideoPreviewSliderView::position() const
{
    if (!privateAsset)
        return 0.5;
    // While a time is saved the cursor stays on it, even when the movie is sought elsewhere.
    return position(privateLastTime.value_or(privateAsset->currentTime()));
}

double VideoPreviewSliderView::clipStart() const
{
    return privateAsset ? position(privateAsset->clipStart()) : 0;
}

double VideoPreviewSliderView::clipEnd() const
{
    // Together with the 0 in clipStart(), this makes the clip bar span the whole timeline without
    // a movie.
    return privateAsset ? position(privateAsset->clipEnd()) : 1;
}

void VideoPreviewSliderView::seekPlayerPosition(double fraction)
{
    // Does nothing while the bound movie is no longer the previewer's current one.
    if (VideoPreviewerAsset* asset = usableAsset())
        asset->seekAccurately(time(fraction));
}

void VideoPreviewSliderView::savePlayerClipStart(double fraction)
{
    if (VideoPreviewerAsset* asset = usableAsset())
        asset->setClipStart(time(fraction));
}

void VideoPreviewSliderView::savePlayerClipEnd(double fraction)
{
    if (VideoPreviewerAsset* asset = usableAsset())
        asset->setClipEnd(time(fraction));
}

void VideoPreviewSliderView::saveCurrentPosition()
{
    if (privateAsset)
        privateLastTime = privateAsset->currentTime();
}

void VideoPreviewSliderView::restoreCurrentPosition()
{
    if (!privateLastTime)
        return;
    const platform::MediaTime saved = *privateLastTime;
    // Cleared before the seek, so a repaint caused by it already reads the movie's own time. The
    // copy above keeps the target.
    privateLastTime.reset();
    if (privateAsset)
        privateAsset->seekAccurately(saved);
}

void VideoPreviewSliderView::cleanCurrentPosition()
{
    // Forgets the saved time without seeking, so the movie stays where it is.
    privateLastTime.reset();
}

void VideoPreviewSliderView::temporaryPause()
{
    VideoPreviewerAsset* asset = currentAsset();
    if (!asset)
        return;
    // Read before pause(), which would change the answer. Each call should be followed by
    // temporaryPlay(), since a second pause would record the movie as not playing.
    privateWasPlaying = asset->isPlaying();
    asset->pause();
}

void VideoPreviewSliderView::temporaryPlay()
{
    VideoPreviewerAsset* asset = currentAsset();
    // A movie that was already paused before the gesture stays paused.
    if (asset && privateWasPlaying)
        asset->play();
}

void VideoPreviewSliderView::seekPreviousFrame()
{
    if (VideoPreviewerAsset* asset = currentAsset())
        asset->seekPreviousFrame();
}

void VideoPreviewSliderView::seekNextFrame()
{
    if (VideoPreviewerAsset* asset = currentAsset())
        asset->seekNextFrame();
}

void VideoPreviewSliderView::playPause()
{
    if (VideoPreviewerAsset* asset = currentAsset())
        asset->playPause();
}

} // namespace vellora
