/*
 * Translates between fractions of the timeline and frame numbers, and turns the slider's gestures
 * into requests to the player's queue. A gesture does not move the cursor itself: the player's
 * state notification triggers a refresh, which reads the positions again. Two values last through
 * a gesture: `lastIndex`, which while set holds the cursor on a saved frame, and `wasPlaying`,
 * which temporaryPause() must record before temporaryPlay() reads it.
 */
#include "Vellora/app/views/player/FramePlayerSliderView.h"

#include "Vellora/output/FramePlayer.h"

#include "Corvane/foundation/text/IntExtensions.h"
#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/graphics/RectGeometry.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdlib>

namespace vellora {

namespace {

constexpr double keyframeMarkWidth = 3;
// How far beside a mark a click still hits it.
constexpr double keyframeHitMargin = 4;

} // namespace

FramePlayerSliderView::FramePlayerSliderView(QWidget* parent)
    : TimelineSliderView(parent)
    , followed([this] { refresh(); })
{
    setObjectName(QStringLiteral("player.timeline"));
    // Without tracking, moves arrive only while a button is down, and the pointing hand over a
    // mark would not appear.
    setMouseTracking(true);
}

void FramePlayerSliderView::setFramePlayer(const std::shared_ptr<FramePlayer>& player)
{
    if (player == boundPlayer)
        return;
    boundPlayer = player;
    // Drops the subscription to the previous player before startObserving() reads the new
    // boundPlayer.
    stopObserving();
    startObserving();
    refresh();
}

void FramePlayerSliderView::startObserving()
{
    if (boundPlayer)
        followed.subscribe({{FramePlayerQueue::didChangeStateNotification(), boundPlayer.get()}});
}

void FramePlayerSliderView::stopObserving()
{
    followed.unsubscribe();
}

std::int64_t FramePlayerSliderView::frameCount() const
{
    return boundPlayer ? boundPlayer->count() : 0;
}

std::int64_t FramePlayerSliderView::index(double fraction) const
{
    const std::int64_t count = frameCount();
    if (count == 0)
        return 0;
    // Converting NaN or infinity to an integer is undefined, so such a fraction stops the program.
    if (!std::isfinite(fraction))
        std::abort();
    // With 101 frames, 0.254 gives 25.4 and so frame 25; 1.2 gives 120, which is clamped to 100.
    const auto index = static_cast<std::int64_t>(std::round(static_cast<double>(count - 1) * fraction));
    return corvane::clamp(index, std::int64_t(0), count - 1);
}

double FramePlayerSliderView::position(std::int64_t index) const
{
    const std::int64_t count = frameCount();
    if (count == 0)
        return 0;
    // An index outside the frames wraps round: with 10 frames, -1 becomes 9 and stands at 1.
    const auto frame = static_cast<double>(corvane::positiveRemainder(index, count));
    // A single frame would otherwise divide 0 by 0.
    if (count == 1)
        return 1;
    return corvane::clamp(frame / static_cast<double>(count - 1), 0.0, 1.0);
}

platform::Rect FramePlayerSliderView::keyframeRect(std::int64_t index) const
{
    const platform::Rect track = geometry().cursorTrack();
    // On a track that starts at 10 and is 200 wide, a frame at 0.5 has its mark's left edge at 10
    // + 100 - 1.5 = 108.5.
    return {track.minX() + position(index) * track.width() - keyframeMarkWidth / 2, track.minY(), keyframeMarkWidth,
            track.height()};
}

bool FramePlayerSliderView::isActive() const
{
    return boundPlayer != nullptr;
}

// Below two frames the cursor rests in the middle, unlike position(index), which puts a single
// frame at 1. A saved index wins over the player's own, so the cursor stays put while the player
// shows other frames.
double FramePlayerSliderView::position() const
{
    if (!boundPlayer || frameCount() < 2)
        return 0.5;
    return position(lastIndex.value_or(boundPlayer->index()));
}

double FramePlayerSliderView::clipStart() const
{
    // With no clip start set the bar begins at 0, as clipEnd() falls back to 1, so together they
    // span the whole track.
    if (!boundPlayer || !boundPlayer->clipStart() || frameCount() < 2)
        return 0;
    return position(*boundPlayer->clipStart());
}

double FramePlayerSliderView::clipEnd() const
{
    if (!boundPlayer || !boundPlayer->clipEnd() || frameCount() < 2)
        return 1;
    return position(*boundPlayer->clipEnd());
}

// Starts from a copy of the queue's current request, so fields the change does not touch keep
// their values. Needs a bound player; the callers make sure of that.
template <typename Change>
void FramePlayerSliderView::changeRequest(Change change)
{
    FramePlayerQueue& queue = boundPlayer->playerQueue();
    FramePlayerRequest request = queue.request();
    change(request);
    queue.update(request);
}

void FramePlayerSliderView::seekPlayerPosition(double fraction)
{
    if (boundPlayer)
        changeRequest([index = index(fraction)](FramePlayerRequest& request) { request.index = index; });
}

void FramePlayerSliderView::savePlayerClipStart(double fraction)
{
    if (boundPlayer)
        changeRequest([index = index(fraction)](FramePlayerRequest& request) { request.clipStart = index; });
}

void FramePlayerSliderView::savePlayerClipEnd(double fraction)
{
    if (boundPlayer)
        changeRequest([index = index(fraction)](FramePlayerRequest& request) { request.clipEnd = index; });
}

void FramePlayerSliderView::saveCurrentPosition()
{
    // Takes the requested frame, which is also the field that restoreCurrentPosition() writes
    // back.
    if (boundPlayer)
        lastIndex = boundPlayer->playerQueue().request().index;
}

void FramePlayerSliderView::restoreCurrentPosition()
{
    // Empties `lastIndex` before the request goes out, so a refresh it causes already follows the
    // player.
    const std::optional<std::int64_t> saved = std::exchange(lastIndex, std::nullopt);
    if (boundPlayer && saved)
        changeRequest([index = *saved](FramePlayerRequest& request) { request.index = index; });
}

// Forgets the saved frame without seeking, so the player stays where the gesture left it.
void FramePlayerSliderView::cleanCurrentPosition()
{
    lastIndex.reset();
}

void FramePlayerSliderView::temporaryPause()
{
    if (!boundPlayer)
        return;
    // Has to be read before the next line clears the flag in the request.
    wasPlaying = boundPlayer->playerQueue().request().isPlaying;
    changeRequest([](FramePlayerRequest& request) { request.isPlaying = false; });
}

void FramePlayerSliderView::temporaryPlay()
{
    if (boundPlayer && wasPlaying)
        changeRequest([](FramePlayerRequest& request) { request.isPlaying = true; });
}

void FramePlayerSliderView::seekPreviousFrame()
{
    if (boundPlayer)
        boundPlayer->seekPreviousFrame();
}

void FramePlayerSliderView::seekNextFrame()
{
    if (boundPlayer)
        boundPlayer->seekNextFrame();
}

void FramePlayerSliderView::playPause()
{
    if (boundPlayer)
        boundPlayer->playPause();
}

std::optional<std::int64_t> FramePlayerSliderView::keyframeAt(platform::Point point) const
{
    if (!boundPlayer)
        return std::nullopt;
    for (const std::int64_t keyframe : boundPlayer->timelapse()->edition().colorAdjustment.keyframeIndexes()) {
        // Widens the mark sideways only: 3 points plus 4 on either side make a target 11 wide.
        // Where targets overlap, the first keyframe in the list wins.
        if (corvane::shrunkBy(keyframeRect(keyframe), -keyframeHitMargin, 0).contains(point))
            return keyframe;
    }
    return std::nullopt;
}

bool FramePlayerSliderView::shouldTrackMouseDown(platform::Point point)
{
    const std::optional<std::int64_t> keyframe = keyframeAt(point);
    if (!keyframe)
        return true;
    // A saved frame would hold the cursor back from the jump. Returning false below keeps the base
    // class from starting a drag.
    lastIndex.reset();
    changeRequest([index = *keyframe](FramePlayerRequest& request) { request.index = index; });
    return false;
}

void FramePlayerSliderView::drawSliderDecorations(QPainter& painter)
{
    if (!boundPlayer)
        return;
    for (const std::int64_t keyframe : boundPlayer->timelapse()->edition().colorAdjustment.keyframeIndexes()) {
        const platform::Rect mark = keyframeRect(keyframe);
        painter.fillRect(QRectF(mark.minX(), mark.minY(), mark.width(), mark.height()), accentColor());
    }
}

void FramePlayerSliderView::mouseMoveEvent(QMouseEvent* event)
{
    // While the left button is down the cursor shape is left alone, so a drag passing over a mark
    // does not make it flicker.
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(keyframeAt(location(*event)) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    TimelineSliderView::mouseMoveEvent(event);
}

} // namespace vellora
