/*
 * Plays one movie in a loop over a clip range. Two observers drive the loop, one at the end of the
 * item and one at the clip end, and both seek back to the clip start while the rate stays as it
 * is. The clip end observer is bound to a fixed time, so a new range goes through
 * replaceClipRange(), which registers it again.
 */
#include "Vellora/output/VideoPreviewerAsset.h"

#include "Corvane/graphics/MediaTimeExtensions.h"
#include "Corvane/graphics/PlayerExtensions.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/PlayerItem.h"

#include <QtCore/QPointer>

namespace vellora {

using platform::MediaTime;
using platform::MediaTimeRange;

namespace {

// A media error becomes an empty asset with no tracks and zero duration, so the constructor has a
// valid asset to build its player and clip range from.
std::shared_ptr<platform::Asset> loadAsset(const std::filesystem::path& url)
{
    try {
        return platform::Asset::load(url);
    } catch (const platform::MediaError&) {
        return std::make_shared<platform::Asset>(url, std::vector<platform::AssetTrack>{},
                                                 std::vector<platform::MetadataItem>{}, MediaTime::zero());
    }
}

} // namespace

VideoPreviewerAsset::VideoPreviewerAsset(std::filesystem::path videoURL)
    : privateAVAsset(loadAsset(videoURL)),
      privateAVPlayer(std::make_unique<platform::Player>(std::make_shared<platform::PlayerItem>(privateAVAsset))),
      privateClipRange(corvane::timeRangeWithDuration(privateAVAsset->duration()))
{
    // Playing keeps its rate and position at the end; the loop observers move it.
    privateAVPlayer->setActionAtItemEnd(platform::Player::ActionAtItemEnd::none);
    privateVideoURL = privateAVAsset->url();
    addItemEndObserver();
    addClipEndObserver();
}

// The notification center outlives this object, so its registration has to be taken back here.
VideoPreviewerAsset::~VideoPreviewerAsset()
{
    if (timeEndNotificationToken)
        platform::NotificationCenter::defaultCenter().removeObserver(*timeEndNotificationToken);
    if (timeRangeObserverToken)
        privateAVPlayer->removeTimeObserver(*timeRangeObserverToken);
}

void VideoPreviewerAsset::setUserRate(float userRate)
{
    privateUserRate = userRate;
    // A paused player only has the rate stored, since setting a nonzero rate on it would start
    // playback.
    if (isPlaying())
        privateAVPlayer->setRate(userRate);
    Q_EMIT userRateChanged();
}

// The end stays where it is and the duration is recomputed: for a clip from 1 s to 4 s, a start of
// 2 s gives 2 s plus a duration of 2 s, and 5 s is ignored. A start equal to the end is accepted
// and leaves an empty range.
void VideoPreviewerAsset::setClipStart(const MediaTime& time)
{
    if (time <= clipEnd())
        replaceClipRange({time, clipEnd() - time});
}

void VideoPreviewerAsset::setClipEnd(const MediaTime& time)
{
    if (clipStart() <= time)
        replaceClipRange({clipStart(), time - clipStart()});
}

void VideoPreviewerAsset::replaceClipRange(const MediaTimeRange& range)
{
    // The old observer goes first, because addClipEndObserver() overwrites the token and the old
    // boundary would go on looping.
    if (timeRangeObserverToken) {
        privateAVPlayer->removeTimeObserver(*timeRangeObserverToken);
        timeRangeObserverToken.reset();
    }
    privateClipRange = range;
    Q_EMIT clipRangeChanged();
    addClipEndObserver();
}

void VideoPreviewerAsset::seekAccurately(const MediaTime& time)
{
    corvane::seekAccurately(*privateAVPlayer, time);
}

void VideoPreviewerAsset::seekInaccurately(const MediaTime& time)
{
    corvane::seekInaccurately(*privateAVPlayer, time);
}

void VideoPreviewerAsset::step(int byCount)
{
    corvane::step(*privateAVPlayer, byCount);
}

void VideoPreviewerAsset::playPause()
{
    privateAVPlayer->setRate(isPlaying() ? 0 : privateUserRate);
}

void VideoPreviewerAsset::seekFirstFrame()
{
    seekAccurately(MediaTime::zero());
}

void VideoPreviewerAsset::seekPreviousFrame()
{
    corvane::seekPreviousFrame(*privateAVPlayer);
}

void VideoPreviewerAsset::seekNextFrame()
{
    corvane::seekNextFrame(*privateAVPlayer);
}

void VideoPreviewerAsset::seekLastFrame()
{
    seekAccurately(duration());
}

void VideoPreviewerAsset::addItemEndObserver()
{
    // QPointer turns null when the asset is destroyed, so a late callback does nothing.
    const QPointer<VideoPreviewerAsset> asset(this);
    timeEndNotificationToken = platform::NotificationCenter::defaultCenter().addObserver(
        platform::PlayerItem::didPlayToEndTimeNotification, privateAVPlayer->currentItem().get(),
        [asset](const platform::Notification&) {
            if (asset)
                asset->loopToClipStart();
        });
}

void VideoPreviewerAsset::addClipEndObserver()
{
    const QPointer<VideoPreviewerAsset> asset(this);
    timeRangeObserverToken = privateAVPlayer->addBoundaryTimeObserver({clipEnd()}, [asset] {
        if (asset)
            asset->loopToClipStart();
    });
}

} // namespace vellora
