#include "Platform/foundation/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {

void reportDiagnostic(DiagnosticStream stream, std::string_view line)
{
    static std::mutex writing;
    std::string text(line);
    text.push_back('\n');
    std::FILE* file = stream == DiagnosticStream::standardOutput ? stdout : stderr;
    const std::lock_guard lock(writing);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

} // namespace platform
