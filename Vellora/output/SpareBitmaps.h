#pragma once

#include "Platform/imaging/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vellora {

// The memory of bitmaps no longer needed, kept for the next ones of an
// export. Every frame of an export is drawn at the same size, and memory the
// process already has is far cheaper than fresh pages, each of which faults
// in on its first write. Safe on any thread.
class SpareBitmaps {
public:
    explicit SpareBitmaps(std::size_t most) : limit(most) {}

    // Keeps the bitmap's bytes unless `most` (as made) are kept already.
    void keep(platform::Bitmap bitmap);
    // Bytes kept, or none.
    std::vector<std::uint8_t> take();

private:
    std::size_t limit;
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> kept;
};

} // namespace vellora
