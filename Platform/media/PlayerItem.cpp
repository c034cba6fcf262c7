#include "Platform/media/PlayerItem.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/media/MediaError.h"


#include <algorithm>

namespace platform {

PlayerItem::PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset))
{
    try {
        reader = std::make_unique<MovieReader>(asset_->url());
        reader->seekAccurately(MediaTime::zero());
    } catch (const MediaError& error) {
        reportDiagnostic(DiagnosticStream::standardError, error.what());
        reader.reset();
    }
}

MediaTime PlayerItem::frameDuration() const
{
    return reader ? reader->frameDuration() : MediaTime::makeWithSeconds(1.0 / 30, 1'000'000);
}

void PlayerItem::seek(const MediaTime& target, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter)
{
    const MediaTime clamped = std::clamp(target, MediaTime::zero(), duration());
    time = clamped;
    if (!reader)
        return;
    try {
        reader->seek(clamped, toleranceBefore, toleranceAfter);
        // A tolerant seek may land on a keyframe away from the target.
        if (reader->currentFrameTime().isNumeric() && !(toleranceBefore == MediaTime::zero() && toleranceAfter == MediaTime::zero()))
            time = reader->currentFrameTime();
    } catch (const MediaError& error) {
        reportDiagnostic(DiagnosticStream::standardError, error.what());
    }
}

void PlayerItem::stepByCount(int count)
{
    if (count == 0)
        return;
    const MediaTime shown = reader && reader->currentFrameTime().isNumeric() ? reader->currentFrameTime() : time;
    const MediaTime lastFrame = std::max(MediaTime::zero(), duration() - frameDuration());
    const MediaTime target = shown + MediaTime::multiply(frameDuration(), count);
    const MediaTime clamped = std::clamp(target, MediaTime::zero(), lastFrame);
    // Half a frame past the target keeps rounded frame times on the right frame.
    seek(clamped + MediaTime::multiplyByRatio(frameDuration(), 1, 2), MediaTime::zero(), MediaTime::zero());
    if (reader && reader->currentFrameTime().isNumeric())
        time = reader->currentFrameTime();
}

std::shared_ptr<const PixelBuffer> PlayerItem::currentFrame() const
{
    if (!reader)
        return nullptr;
    try {
        return reader->currentFrame();
    } catch (const MediaError& error) {
        reportDiagnostic(DiagnosticStream::standardError, error.what());
        return nullptr;
    }
}

void PlayerItem::advanceTo(const MediaTime& target)
{
    time = std::clamp(target, MediaTime::zero(), duration());
    if (!reader)
        return;
    try {
        reader->seekAccurately(time);
    } catch (const MediaError& error) {
        reportDiagnostic(DiagnosticStream::standardError, error.what());
    }
}

} // namespace platform
