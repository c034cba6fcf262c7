/*
 * Lends buffers as shared pointers whose deleter puts them back on the free list, so a buffer
 * makes the round trip without its holder knowing of the pool.
 */
#include "Platform/media/PixelBufferPool.h"

#include <new>

namespace platform {

std::shared_ptr<PixelBufferPool> PixelBufferPool::make(const PixelBufferAttributes& attributes)
{
    // The constructor is private, which rules out make_shared; shared ownership is what makes
    // weak_from_this work below.
    return std::shared_ptr<PixelBufferPool>(new PixelBufferPool(attributes));
}

std::shared_ptr<PixelBuffer> PixelBufferPool::createPixelBuffer()
{
    std::unique_ptr<PixelBuffer> buffer;
    {
        // Guards just the list, so a new buffer is allocated outside the lock.
        const std::lock_guard guard(mutex);
        if (!freeBuffers.empty()) {
            buffer = std::move(freeBuffers.back());
            freeBuffers.pop_back();
        }
    }
    if (!buffer) {
        try {
            buffer = std::make_unique<PixelBuffer>(attributes_.width, attributes_.height);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    // The buffer goes back to the pool while the pool lives, else it is freed.
    std::weak_ptr<PixelBufferPool> pool = weak_from_this();
    // Holding the pool weakly keeps a lent buffer from prolonging the pool's life.
    return std::shared_ptr<PixelBuffer>(buffer.release(), [pool](PixelBuffer* released) {
        if (const auto owner = pool.lock())
            owner->recycle(released);
        else
            delete released;
    });
}

void PixelBufferPool::recycle(PixelBuffer* buffer)
{
    const std::lock_guard guard(mutex);
    freeBuffers.emplace_back(buffer);
}

} // namespace platform
