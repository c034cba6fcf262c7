#pragma once

#include "Vellora/output/NavigablePlayerItem.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/media/Asset.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaTimeRange.h"
#include "Platform/media/Player.h"
#include "Platform/media/TimeObserverToken.h"

#include <QtCore/QObject>

#include <filesystem>
#include <memory>
#include <optional>

namespace vellora {

// One preview movie ready to play: its asset, a player for it, a clip range
// that plays in a loop and the rate playing starts at. Used on the main
// thread. Playing reaches the clip end (or the end of the movie) and jumps
// back to the clip start, keeping its rate. The asset starts paused at time
// zero, with the whole movie as clip range and a user rate of 1.
class VideoPreviewerAsset : public QObject, public NavigablePlayerItem {
    Q_OBJECT

public:
    // A file that cannot be read as a movie gives an asset of zero duration
    // that shows nothing.
    explicit VideoPreviewerAsset(std::filesystem::path videoURL);
    ~VideoPreviewerAsset() override;

    const std::filesystem::path& videoURL() const { return privateVideoURL; }
    const std::shared_ptr<platform::Asset>& avAsset() const { return privateAVAsset; }
    platform::Player& avPlayer() const { return *privateAVPlayer; }

    float rate() const { return privateAVPlayer->rate(); }
    bool isPlaying() const { return rate() != 0; }
    bool isPaused() const { return rate() == 0; }
    float userRate() const { return privateUserRate; }
    // Also the player's rate at once while it plays.
    void setUserRate(float userRate);
    float volume() const { return privateAVPlayer->volume(); }
    void setVolume(float volume) { privateAVPlayer->setVolume(volume); }

    platform::MediaTime duration() const { return privateAVAsset->duration(); }
    platform::MediaTime currentTime() const { return privateAVPlayer->currentTime(); }

    const platform::MediaTimeRange& clipRange() const { return privateClipRange; }
    platform::MediaTime clipStart() const { return privateClipRange.start; }
    platform::MediaTime clipEnd() const { return privateClipRange.end(); }
    platform::MediaTime clipDuration() const { return privateClipRange.duration; }
    // Move one bound of the loop; a bound that would cross the other one is
    // refused. Neither moves the playing position.
    void setClipStart(const platform::MediaTime& time);
    void setClipEnd(const platform::MediaTime& time);

    void play() { privateAVPlayer->setRate(privateUserRate); }
    void pause() { privateAVPlayer->setRate(0); }
    void seekAccurately(const platform::MediaTime& time);
    void seekInaccurately(const platform::MediaTime& time);
    void step(int byCount);
    void seekToClipStart() { seekAccurately(clipStart()); }
    void seekToClipEnd() { seekAccurately(clipEnd()); }

    // First and last frame are those of the movie, whatever the clip.
    void playPause() override;
    void seekFirstFrame() override;
    void seekPreviousFrame() override;
    void seekNextFrame() override;
    void seekLastFrame() override;

Q_SIGNALS:
    void userRateChanged();
    void clipRangeChanged();

private:
    void addItemEndObserver();
    void addClipEndObserver();
    void replaceClipRange(const platform::MediaTimeRange& range);
    void loopToClipStart() { privateAVPlayer->seek(privateClipRange.start); }

    std::filesystem::path privateVideoURL;
    std::shared_ptr<platform::Asset> privateAVAsset;
    std::unique_ptr<platform::Player> privateAVPlayer;
    platform::MediaTimeRange privateClipRange;
    float privateUserRate = 1;
    std::optional<platform::TimeObserverToken> timeRangeObserverToken;
    std::optional<platform::NotificationCenter::ObserverToken> timeEndNotificationToken;
};

} // namespace vellora
