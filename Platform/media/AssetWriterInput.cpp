#include "Platform/media/AssetWriterInput.h"

#include <chrono>

namespace platform {

namespace {

// How long the feeder waits before asking a block again that returned while
// the input was still ready (it had nothing to append yet).
constexpr std::chrono::milliseconds feederPatience{10};

} // namespace

AssetWriterInput::AssetWriterInput(MediaType mediaType, std::optional<VideoSettings> outputSettings)
    : mediaType_(std::move(mediaType)), outputSettings_(std::move(outputSettings))
{
}

AssetWriterInput::~AssetWriterInput()
{
    markAsFinished();
    if (feeder.joinable()) {
        // A block that drops the last reference to its own input ends the feeder itself.
        if (feeder.get_id() == std::this_thread::get_id())
            feeder.detach();
        else
            feeder.join();
    }
}

bool AssetWriterInput::isReadyForMoreMediaData() const
{
    const auto trackSink = currentSink();
    return !finished && trackSink && trackSink->isReadyForMoreMediaData();
}

void AssetWriterInput::requestMediaDataWhenReady(std::function<void()> block)
{
    const std::lock_guard guard(mutex);
    if (feeder.joinable())
        return;
    feeder = std::thread([this, work = std::move(block)] { feed(work); });
}

void AssetWriterInput::markAsFinished()
{
    if (finished.exchange(true))
        return;
    if (const auto trackSink = currentSink())
        trackSink->markAsFinished();
}

std::shared_ptr<VideoTrackSink> AssetWriterInput::currentSink() const
{
    const std::lock_guard guard(mutex);
    return sink;
}

void AssetWriterInput::attach(std::shared_ptr<VideoTrackSink> trackSink)
{
    const std::lock_guard guard(mutex);
    sink = std::move(trackSink);
}

void AssetWriterInput::feed(std::function<void()> block)
{
    while (!finished) {
        const auto trackSink = currentSink();
        if (!trackSink || !trackSink->waitUntilReadyForMoreMediaData())
            return;
        if (finished)
            return;
        block();
        if (!finished && trackSink->isReadyForMoreMediaData())
            std::this_thread::sleep_for(feederPatience);
    }
}

} // namespace platform
