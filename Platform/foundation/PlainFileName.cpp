/*
 * Judges the text alone, without touching the file system; "..." passes, for example.
 */
#include "Platform/foundation/PlainFileName.h"

namespace platform {

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

} // namespace platform
