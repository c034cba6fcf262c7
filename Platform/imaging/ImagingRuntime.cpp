#include "Platform/imaging/ImagingRuntime.h"

#include "Platform/imaging/internal/ImagingFailure.h"

#include <vips/vips8>
#include <vips/vector.h>

#include <malloc.h>

#include <QtCore/QThread>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// The image library notes its install folder in the environment (VIPSHOME)
// when it first starts, unless the note is there. It starts on whichever
// thread first reads an image, and writing the environment while other
// threads read it can crash them; the note is made as this library loads,
// while the process has one thread.
[[maybe_unused]] const char* const installFolderNoted = vips_guess_prefix("vellora", "VIPSHOME");

} // namespace

void ImagingRuntime::ensureStarted()
{
    static std::once_flag started;
    std::call_once(started, [] {
        if (VIPS_INIT("vellora") != 0)
            qFatal("cannot start the image library: %s", vips_error_buffer());
        // Frames come from outside: refuse every loader the library marks as
        // untrusted (the ones built on large third-party parsers).
        vips_block_untrusted_set(TRUE);
        // A damaged frame is reported to the caller as unreadable; the
        // library's own warnings about it would only clutter the output.
        g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                          nullptr);
        // The library's run-time compiled vector code is not safe while many
        // threads compile programs at once (rare crashes inside it when
        // frames are read on every core); its plain C paths are used instead.
        vips_vector_set_enabled(FALSE);
        // Keep the operation cache small: frames are large and rarely reused,
        // and the renderer keeps what it needs itself.
        vips_cache_set_max(100);
        vips_cache_set_max_mem(256 * 1024 * 1024);
        vips_cache_set_max_files(50);
        vips_concurrency_set(std::max(1, QThread::idealThreadCount()));
        // Frames are blocks of many megabytes, made and dropped on every
        // thread. Left to itself, the C library stops mapping such blocks
        // once the first is freed and carves them from per-thread heaps
        // instead, which then keep growing long into an export; a fixed
        // threshold gives each one back to the system when it is dropped.
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        // The smaller blocks (the library's tiles and buffers, made and
        // dropped for every frame) stay with the process up to a bound: given
        // back at once, as a fixed threshold above would otherwise have it,
        // each reuse faults its pages in again, which costs an export more
        // than a tenth of its time.
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
}

std::string ImagingRuntime::lastFailureReason()
{
    return ImagingFailure::reason();
}

bool ImagingRuntime::acceptsLoader(std::string_view nickname)
{
    static constexpr std::array<std::string_view, 6> accepted{"jpegload", "pngload", "tiffload",
                                                              "heifload", "webpload", "gifload"};
    for (const std::string_view suffix : {"_buffer", "_source"}) {
        if (nickname.ends_with(suffix))
            nickname.remove_suffix(suffix.size());
    }
    return std::find(accepted.begin(), accepted.end(), nickname) != accepted.end();
}

} // namespace platform
