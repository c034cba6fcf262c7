#pragma once

#include "Platform/media/MediaTime.h"
#include "Platform/media/PixelBuffer.h"
#include "Platform/media/PixelBufferPool.h"

#include <memory>

namespace platform {

// The receiving end of a video writer input while its writer is writing: the
// writer's encoder implements it, the input and its adaptor talk to it.
class VideoTrackSink {
public:
    virtual ~VideoTrackSink() = default;

    virtual bool isReadyForMoreMediaData() const = 0;
    // Waits until the track is ready for a frame (true), or can take no more
    // frames at all (false).
    virtual bool waitUntilReadyForMoreMediaData() const = 0;
    // Queues the frame for encoding, waiting for room when the queue is full.
    // False when the track takes no more frames or the buffer is too small.
    virtual bool append(std::shared_ptr<PixelBuffer> buffer, const MediaTime& presentationTime) = 0;
    // No more frames: the encoder drains and flushes.
    virtual void markAsFinished() = 0;
    virtual std::shared_ptr<PixelBufferPool> pixelBufferPool() const = 0;
};

} // namespace platform
