#pragma once

#include "Platform/media/MediaTime.h"
#include "Platform/media/PlayerItem.h"
#include "Platform/media/TimeObserverToken.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Plays one item on the main thread. While the rate is not 0 a timer moves the
// current time on by the elapsed wall-clock time times the rate and asks the
// item for the frame of that time, which its own thread decodes; a seek or
// step holds playing until its frame is there. Observers are called on the
// main thread: periodic ones each time the current time passes a multiple of
// their interval (and after each seek or step), boundary ones when playing
// crosses one of their times.
class Player : public QObject {
    Q_OBJECT

public:
    enum class ActionAtItemEnd { pause, none };

    explicit Player(std::shared_ptr<PlayerItem> item = nullptr, QObject* parent = nullptr);
    ~Player() override;

    const std::shared_ptr<PlayerItem>& currentItem() const { return item; }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> newItem);

    float rate() const { return rate_; }
    void setRate(float newRate);
    void play() { setRate(1); }
    void pause() { setRate(0); }
    float volume() const { return volume_; }
    // Stored only: movies are played without sound.
    void setVolume(float newVolume);
    ActionAtItemEnd actionAtItemEnd() const { return actionAtItemEnd_; }
    void setActionAtItemEnd(ActionAtItemEnd action) { actionAtItemEnd_ = action; }

    // Zero without an item.
    MediaTime currentTime() const;
    // The plain seek lands exactly on the time. `completion` runs as the
    // item's seek says; it is not called without an item.
    void seek(const MediaTime& time, std::function<void(bool finished)> completion = {});
    void seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
              std::function<void(bool finished)> completion = {});

    // Steps the current item by whole frames; nothing without an item.
    void stepByCount(int count);

    TimeObserverToken addPeriodicTimeObserver(const MediaTime& interval, std::function<void(const MediaTime&)> block);
    TimeObserverToken addBoundaryTimeObserver(std::vector<MediaTime> times, std::function<void()> block);
    void removeTimeObserver(const TimeObserverToken& token);

Q_SIGNALS:
    void rateChanged();
    void volumeChanged();
    // A new frame is to be shown (the item's `currentFrame()`), or the item was replaced.
    void currentFrameChanged();

private:
    struct PeriodicObserver {
        TimeObserverToken token;
        MediaTime interval;
        std::function<void(const MediaTime&)> block;
    };
    struct BoundaryObserver {
        TimeObserverToken token;
        std::vector<MediaTime> times;
        std::function<void()> block;
    };

    void tick();
    void restartClock();
    void attach(const std::shared_ptr<PlayerItem>& newItem);
    void detach();
    void frameArrived(bool seekLanded);
    // After a seek or step: playing restarts from the new time and every
    // periodic observer hears of it.
    void reportTimeJump();
    void reportProgress(const MediaTime& from, const MediaTime& to);
    bool isObserving(const TimeObserverToken& token) const;

    std::shared_ptr<PlayerItem> item;
    float rate_ = 0;
    float volume_ = 1;
    ActionAtItemEnd actionAtItemEnd_ = ActionAtItemEnd::pause;
    QTimer clock;
    QElapsedTimer sinceAnchor;
    MediaTime anchorTime = MediaTime::zero();
    bool endReported = false;
    // A tolerant seek or a step is told to the observers once it has landed.
    bool reportWhenLanded = false;
    std::vector<PeriodicObserver> periodicObservers;
    std::vector<BoundaryObserver> boundaryObservers;
    std::uint64_t nextObserverId = 1;
};

} // namespace platform
