#include "Platform/imaging/ImagingRuntime.h"

#include <vips/vips8>

#include <QtCore/QThread>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace platform {

void ImagingRuntime::ensureStarted()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("vellora") != 0)
            qFatal("cannot start the image library: %s", vips_error_buffer());
        // Frames come from outside: refuse every loader the library marks as
        // untrusted (the ones built on large third-party parsers).
        vips_block_untrusted_set(TRUE);
        // Keep the operation cache small: frames are large and rarely reused,
        // and the renderer keeps what it needs itself.
        vips_cache_set_max(100);
        vips_cache_set_max_mem(256 * 1024 * 1024);
        vips_cache_set_max_files(50);
        vips_concurrency_set(std::max(1, QThread::idealThreadCount()));
    });
}

} // namespace platform
