#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>

namespace platform {

// How a pixel buffer's base address is locked.
enum class PixelBufferLockFlags : std::uint32_t {
    none = 0,
    readOnly = 1, // shared with other readers; the pixels are not changed
};

// A frame of 8-bit BGRA pixels with premultiplied alpha, rows from the top
// down, each row starting on a 64-byte boundary. Whoever draws into it or
// reads it from another thread holds the base-address lock meanwhile.
class PixelBuffer {
public:
    PixelBuffer(int width, int height);
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t bytesPerRow() const { return bytesPerRow_; }
    std::uint8_t* baseAddress() { return pixels.get(); }
    const std::uint8_t* baseAddress() const { return pixels.get(); }

    void lockBaseAddress(PixelBufferLockFlags flags) const;
    void unlockBaseAddress(PixelBufferLockFlags flags) const;

private:
    struct FreeDeleter {
        void operator()(std::uint8_t* bytes) const;
    };

    int width_;
    int height_;
    std::size_t bytesPerRow_;
    std::unique_ptr<std::uint8_t, FreeDeleter> pixels;
    mutable std::shared_mutex lock;
};

} // namespace platform
