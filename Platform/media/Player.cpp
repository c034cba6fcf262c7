/*
 * Derives the playing time from an anchor, the item's time when the clock was last restarted, plus
 * the wall-clock time since then multiplied by the rate. Each timer tick hands that time to the
 * item and then tells the observers what was passed. Whatever changes the rate, the item or the
 * position must restart the clock, or time from before the change would be counted again. Observer
 * and notification callbacks may call back into the player, so state is settled before they run.
 */
#include "Platform/media/Player.h"

#include "Platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Fine enough for 60 frames per second and 25 reports per second.
constexpr int clockIntervalMilliseconds = 4;

// The number of whole intervals in `time`.
std::int64_t intervalIndex(const MediaTime& time, const MediaTime& interval)
{
    // The small addition makes up for rounding in the division: 0.3 / 0.1 comes out just under 3
    // and would otherwise be floored to 2.
    return static_cast<std::int64_t>(std::floor(time.seconds() / interval.seconds() + 1e-9));
}

} // namespace

Player::Player(std::shared_ptr<PlayerItem> item_, QObject* parent) : QObject(parent)
{
    clock.setTimerType(Qt::PreciseTimer);
    clock.setInterval(clockIntervalMilliseconds);
    connect(&clock, &QTimer::timeout, this, &Player::tick);
    attach(item_);
}

Player::~Player()
{
    // The item is shared and may outlive the player, while its handler captures `this`.
    detach();
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> newItem)
{
    // The old item must lose its handler first, or its late frames would still reach this player.
    detach();
    attach(newItem);
    endReported = false;
    reportWhenLanded = false;
    restartClock();
    Q_EMIT currentFrameChanged();
}

void Player::attach(const std::shared_ptr<PlayerItem>& newItem)
{
    item = newItem;
    if (item)
        item->frameArrived = [this](bool seekLanded) { frameArrived(seekLanded); };
}

void Player::detach()
{
    if (item)
        item->frameArrived = nullptr;
    item.reset();
}

void Player::frameArrived(bool seekLanded)
{
    if (seekLanded) {
        // Playing goes on from where the seek landed, not from where the clock went meanwhile.
        restartClock();
        // The flag is cleared before the observers run, since one of them may seek again and set
        // it anew.
        if (std::exchange(reportWhenLanded, false))
            reportTimeJump();
    }
    Q_EMIT currentFrameChanged();
}

void Player::setRate(float newRate)
{
    if (newRate == rate_)
        return;
    rate_ = newRate;
    // Anchors the new rate at the present time. Without this, 5 s already played at rate 1 would
    // count as 10 s after a change to rate 2.
    restartClock();
    if (rate_ == 0)
        clock.stop();
    else
        clock.start();
    Q_EMIT rateChanged();
}

void Player::setVolume(float newVolume)
{
    if (newVolume == volume_)
        return;
    volume_ = newVolume;
    Q_EMIT volumeChanged();
}

MediaTime Player::currentTime() const
{
    return item ? item->currentTime() : MediaTime::zero();
}

void Player::seek(const MediaTime& time, std::function<void(bool finished)> completion)
{
    seek(time, MediaTime::zero(), MediaTime::zero(), std::move(completion));
}

void Player::seek(const MediaTime& time, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                  std::function<void(bool finished)> completion)
{
    if (!item)
        return;
    const bool exact = toleranceBefore == MediaTime::zero() && toleranceAfter == MediaTime::zero();
    reportWhenLanded = !exact;
    item->seek(time, toleranceBefore, toleranceAfter, std::move(completion));
    // An exact seek's time is known at once; the others' once their frame is there.
    if (exact)
        reportTimeJump();
}

void Player::stepByCount(int count)
{
    if (!item || count == 0)
        return;
    // Which time a step lands on is known when its frame arrives, so the report waits for that.
    reportWhenLanded = true;
    item->stepByCount(count);
}

TimeObserverToken Player::addPeriodicTimeObserver(const MediaTime& interval, std::function<void(const MediaTime&)> block)
{
    const TimeObserverToken token{nextObserverId++};
    periodicObservers.push_back({token, interval, std::move(block)});
    return token;
}

TimeObserverToken Player::addBoundaryTimeObserver(std::vector<MediaTime> times, std::function<void()> block)
{
    const TimeObserverToken token{nextObserverId++};
    boundaryObservers.push_back({token, std::move(times), std::move(block)});
    return token;
}

void Player::removeTimeObserver(const TimeObserverToken& token)
{
    std::erase_if(periodicObservers, [&token](const PeriodicObserver& observer) { return observer.token == token; });
    std::erase_if(boundaryObservers, [&token](const BoundaryObserver& observer) { return observer.token == token; });
}

void Player::tick()
{
    // Time stands still during a seek; the clock is anchored afresh when the frame lands.
    if (!item || rate_ == 0 || item->isSeeking())
        return;
    const MediaTime from = item->currentTime();
    const double elapsedSeconds = static_cast<double>(sinceAnchor.nsecsElapsed()) / 1e9;
    // Counting from the anchor instead of adding up ticks keeps late timer events from causing
    // drift: anchor 10 s, 0.5 s elapsed and rate 2 give 11 s. Playing backwards stops at zero.
    const MediaTime to = std::clamp(anchorTime + MediaTime::makeWithSeconds(elapsedSeconds * rate_, 1'000'000),
                                    MediaTime::zero(), item->duration());
    if (to != from) {
        item->advanceTo(to);
        reportProgress(from, to);
    }
    // An observer may have moved the time or replaced the item meanwhile.
    if (!item || rate_ <= 0 || endReported || item->currentTime() < item->duration())
        return;
    // Set before anything is told, so later ticks at the end do not post again when the rate stays
    // on.
    endReported = true;
    // Keeps the item alive through the calls below, whose receivers may replace it.
    const std::shared_ptr<PlayerItem> ended = item;
    // Pausing comes before the notification, so a receiver that starts playing again is not
    // overruled.
    if (actionAtItemEnd_ == ActionAtItemEnd::pause)
        setRate(0);
    NotificationCenter::defaultCenter().post(PlayerItem::didPlayToEndTimeNotification, ended.get());
}

void Player::restartClock()
{
    anchorTime = currentTime();
    sinceAnchor.start();
}

void Player::reportTimeJump()
{
    // After a jump the end may be reached, and reported, once more.
    endReported = false;
    restartClock();
    // Iterates over a copy because a block may add or remove observers; the check in the loop
    // skips those removed meanwhile.
    const auto observers = periodicObservers;
    for (const PeriodicObserver& observer : observers) {
        if (isObserving(observer.token))
            observer.block(currentTime());
    }
}

void Player::reportProgress(const MediaTime& from, const MediaTime& to)
{
    const bool forward = from < to;
    const auto boundaries = boundaryObservers;
    for (const BoundaryObserver& observer : boundaries) {
        const bool crossed = std::any_of(observer.times.begin(), observer.times.end(), [&](const MediaTime& boundary) {
            // The starting time is left out and the arriving time counted, so adjoining ticks
            // report a boundary once: 5 s is crossed by 4.996 to 5, not by 5 to 5.004.
            return forward ? (from < boundary && boundary <= to) : (to <= boundary && boundary < from);
        });
        if (crossed && isObserving(observer.token))
            observer.block();
    }
    const auto periodic = periodicObservers;
    for (const PeriodicObserver& observer : periodic) {
        // Such an interval has no usable multiples and would spoil the division in intervalIndex.
        if (!observer.interval.isNumeric() || observer.interval <= MediaTime::zero())
            continue;
        // Several multiples passed in one tick make one call: with an interval of 0.04 s, going
        // from 0.036 to 0.124 moves the index from 0 to 3.
        if (intervalIndex(from, observer.interval) != intervalIndex(to, observer.interval) && isObserving(observer.token))
            observer.block(currentTime());
    }
}

bool Player::isObserving(const TimeObserverToken& token) const
{
    const auto matches = [&token](const auto& observer) { return observer.token == token; };
    return std::any_of(periodicObservers.begin(), periodicObservers.end(), matches)
        || std::any_of(boundaryObservers.begin(), boundaryObservers.end(), matches);
}

} // namespace platform
