#pragma once

#include "Platform/media/PixelBuffer.h"
#include "Platform/media/PixelBufferAttributes.h"

#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// Hands out pixel buffers of one size and takes them back when their last
// holder lets go, so a writer reuses a few buffers for a whole movie. A reused
// buffer keeps the pixels it had.
class PixelBufferPool : public std::enable_shared_from_this<PixelBufferPool> {
public:
    static std::shared_ptr<PixelBufferPool> make(const PixelBufferAttributes& attributes);

    const PixelBufferAttributes& attributes() const { return attributes_; }
    // A free buffer, or a new one; none when the memory cannot be had.
    std::shared_ptr<PixelBuffer> createPixelBuffer();

private:
    explicit PixelBufferPool(const PixelBufferAttributes& attributes) : attributes_(attributes) {}
    void recycle(PixelBuffer* buffer);

    PixelBufferAttributes attributes_;
    std::mutex mutex;
    std::vector<std::unique_ptr<PixelBuffer>> freeBuffers;
};

} // namespace platform
