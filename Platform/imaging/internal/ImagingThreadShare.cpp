/*
 * Counts live shares process-wide and divides the library's threads by that count at construction.
 */
#include "Platform/imaging/internal/ImagingThreadShare.h"

#include <vips/vips8>

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<int> running{0};

} // namespace

ImagingThreadShare::ImagingThreadShare()
{
    const int computations = running.fetch_add(1) + 1;
    // With 8 threads, a third computation gets 2; earlier shares stay unchanged.
    share = std::max(1, vips_concurrency_get() / computations);
}

ImagingThreadShare::~ImagingThreadShare()
{
    running.fetch_sub(1);
}

} // namespace platform
