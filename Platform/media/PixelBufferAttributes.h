#pragma once

namespace platform {

// What the pixel buffers handed to a writer input look like: always BGRA
// (premultiplied, 8 bits per channel), of this size.
struct PixelBufferAttributes {
    int width = 0;
    int height = 0;

    bool operator==(const PixelBufferAttributes&) const = default;
};

} // namespace platform
