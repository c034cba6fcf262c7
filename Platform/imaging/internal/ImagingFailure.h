#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <exception>
#include <string>

namespace platform {

// The reason of the calling thread's last failed reading or rendering, kept
// per thread so that frames read at once on several threads keep their own.
// Every entry point that can fail clears it first; what fails records why.
class ImagingFailure {
public:
    static void clear();
    static void record(std::string reason);
    // The image library's message for a failure it raised; its own error
    // state is cleared, as nothing else reads it.
    static void recordLibraryError(const std::exception& error);
    // The same for a failure reported through the library's error buffer.
    static void recordLibraryError();

    static const std::string& reason();
};

} // namespace platform
