/*
 * Wraps an errno value in the generic category, so a catcher can compare its code with std::errc.
 */
#include "Platform/foundation/SystemError.h"

#include <system_error>

namespace platform {

void throwSystemError(const std::string& what, const std::filesystem::path& path, int error)
{
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

} // namespace platform
