#pragma once

#include <string_view>

namespace platform {

// Whether `name` names one entry of a folder: not empty, not "." or "..",
// without a slash or a NUL byte. A name read from outside that passes stays
// inside the folder it is joined to.
bool isPlainFileName(std::string_view name);

} // namespace platform
