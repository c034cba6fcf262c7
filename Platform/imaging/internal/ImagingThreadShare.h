#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

namespace platform {

// The image library's worker threads shared among the computations running
// at once. One frame computed alone gets them all; frames computed on several
// threads of a caller's pool each get their share, down to one, instead of
// every frame starting a full pool of its own that then waits for the others'.
// Held for the length of one computation.
class ImagingThreadShare {
public:
    ImagingThreadShare();
    ~ImagingThreadShare();
    ImagingThreadShare(const ImagingThreadShare&) = delete;
    ImagingThreadShare& operator=(const ImagingThreadShare&) = delete;

    int threads() const { return share; }

private:
    int share;
};

} // namespace platform
