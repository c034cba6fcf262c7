#pragma once

#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaType.h"
#include "Platform/media/PixelBufferAttributes.h"
#include "Platform/media/VideoSettings.h"
#include "Platform/media/VideoTrackSink.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// One track of an asset writer. Frames reach it through its pixel-buffer
// adaptor, either in a loop of the caller's own or from the block given to
// `requestMediaDataWhenReady`, which a feeder thread of the input calls
// whenever the track can take more frames.
class AssetWriterInput {
public:
    AssetWriterInput(MediaType mediaType, std::optional<VideoSettings> outputSettings);
    ~AssetWriterInput();
    AssetWriterInput(const AssetWriterInput&) = delete;
    AssetWriterInput& operator=(const AssetWriterInput&) = delete;

    const MediaType& mediaType() const { return mediaType_; }
    const std::optional<VideoSettings>& outputSettings() const { return outputSettings_; }
    bool expectsMediaDataInRealTime() const { return expectsMediaDataInRealTime_; }
    void setExpectsMediaDataInRealTime(bool expects) { expectsMediaDataInRealTime_ = expects; }

    bool isReadyForMoreMediaData() const;
    // Runs `block` on the input's feeder thread each time the track is ready
    // for more frames, until the input is marked finished or its writer stops
    // writing. The block appends while the input is ready and then returns.
    void requestMediaDataWhenReady(std::function<void()> block);
    void markAsFinished();
    bool isFinished() const { return finished; }

private:
    friend class AssetWriter;
    friend class AssetWriterInputPixelBufferAdaptor;

    std::shared_ptr<VideoTrackSink> currentSink() const;
    void attach(std::shared_ptr<VideoTrackSink> trackSink);
    void feed(std::function<void()> block);

    MediaType mediaType_;
    std::optional<VideoSettings> outputSettings_;
    bool expectsMediaDataInRealTime_ = false;
    std::optional<PixelBufferAttributes> sourcePixelBufferAttributes;
    std::atomic<bool> finished = false;
    mutable std::mutex mutex;
    std::shared_ptr<VideoTrackSink> sink;
    std::thread feeder;
};

} // namespace platform
