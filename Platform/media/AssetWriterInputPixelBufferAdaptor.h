#pragma once

#include "Platform/media/AssetWriterInput.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/PixelBuffer.h"
#include "Platform/media/PixelBufferAttributes.h"
#include "Platform/media/PixelBufferPool.h"

#include <memory>

namespace platform {

// Appends BGRA pixel buffers to a video writer input and offers a pool of
// buffers that fit it. The pool exists once the writer has started writing.
class AssetWriterInputPixelBufferAdaptor {
public:
    AssetWriterInputPixelBufferAdaptor(std::shared_ptr<AssetWriterInput> input,
                                       PixelBufferAttributes sourcePixelBufferAttributes);

    const std::shared_ptr<AssetWriterInput>& assetWriterInput() const { return input; }
    const PixelBufferAttributes& sourcePixelBufferAttributes() const { return attributes; }
    // None until the writer starts writing.
    std::shared_ptr<PixelBufferPool> pixelBufferPool() const;
    // Queues the buffer for encoding at `presentationTime`. The writer reads the
    // buffer later, under a read-only lock, and releases it when done.
    bool append(std::shared_ptr<PixelBuffer> buffer, const MediaTime& presentationTime);

private:
    std::shared_ptr<AssetWriterInput> input;
    PixelBufferAttributes attributes;
};

} // namespace platform
