/*
 * Passes a caller's buffers on to whatever sink the input holds at that moment. The sink is looked
 * up on every call, so the pool and appending begin to work once one is attached.
 */
#include "Platform/media/AssetWriterInputPixelBufferAdaptor.h"

namespace platform {

AssetWriterInputPixelBufferAdaptor::AssetWriterInputPixelBufferAdaptor(std::shared_ptr<AssetWriterInput> input_,
                                                                       PixelBufferAttributes sourcePixelBufferAttributes)
    : input(std::move(input_)), attributes(sourcePixelBufferAttributes)
{
    const std::lock_guard guard(input->mutex);
    input->sourcePixelBufferAttributes = attributes;
}

std::shared_ptr<PixelBufferPool> AssetWriterInputPixelBufferAdaptor::pixelBufferPool() const
{
    const auto sink = input->currentSink();
    return sink ? sink->pixelBufferPool() : nullptr;
}

bool AssetWriterInputPixelBufferAdaptor::append(std::shared_ptr<PixelBuffer> buffer, const MediaTime& presentationTime)
{
    // This shared copy keeps the sink alive after the input's mutex is released.
    const auto sink = input->currentSink();
    if (!sink || !buffer || input->isFinished())
        return false;
    return sink->append(std::move(buffer), presentationTime);
}

} // namespace platform
