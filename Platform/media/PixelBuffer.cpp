/*
 * Allocates the padded pixel rows as one aligned block and maps the lock flags onto a shared
 * mutex.
 */
#include "Platform/media/PixelBuffer.h"

#include <cstdlib>
#include <new>

namespace platform {

namespace {

constexpr std::size_t rowAlignment = 64;

std::size_t alignedRowBytes(int width)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    // Rounds up to a multiple of 64: a width of 17 needs 68 bytes and gets 128.
    return (bytes + rowAlignment - 1) / rowAlignment * rowAlignment;
}

} // namespace

void PixelBuffer::FreeDeleter::operator()(std::uint8_t* bytes) const { std::free(bytes); }

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width), height_(height), bytesPerRow_(alignedRowBytes(width))
{
    if (width <= 0 || height <= 0)
        throw std::bad_alloc();
    const std::size_t size = bytesPerRow_ * static_cast<std::size_t>(height);
    // The size is a multiple of the alignment because each row is, as aligned_alloc asks. The
    // pixels start out uninitialised.
    pixels.reset(static_cast<std::uint8_t*>(std::aligned_alloc(rowAlignment, size)));
    if (!pixels)
        throw std::bad_alloc();
}

void PixelBuffer::lockBaseAddress(PixelBufferLockFlags flags) const
{
    // Unlocking must pass the same flag as locking did, since it picks the shared or the exclusive
    // form.
    if (flags == PixelBufferLockFlags::readOnly)
        lock.lock_shared();
    else
        lock.lock();
}

void PixelBuffer::unlockBaseAddress(PixelBufferLockFlags flags) const
{
    if (flags == PixelBufferLockFlags::readOnly)
        lock.unlock_shared();
    else
        lock.unlock();
}

} // namespace platform
