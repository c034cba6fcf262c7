/*
 * Recycles pixel memory: under the mutex, keep() moves a bitmap's bytes onto a bounded stack and
 * take() moves the newest out, old contents included.
 */
#include "Vellora/output/SpareBitmaps.h"

#include <utility>

namespace vellora {

void SpareBitmaps::keep(platform::Bitmap bitmap)
{
    const std::lock_guard lock(mutex);
    if (kept.size() < limit && !bitmap.bytes.empty())
        kept.push_back(std::move(bitmap.bytes));
}

std::vector<std::uint8_t> SpareBitmaps::take()
{
    const std::lock_guard lock(mutex);
    if (kept.empty())
        return {};
    auto bytes = std::move(kept.back());
    kept.pop_back();
    return bytes;
}

} // namespace vellora
