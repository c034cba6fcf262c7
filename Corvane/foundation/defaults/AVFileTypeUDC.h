#pragma once

#include "Corvane/foundation/defaults/EnumStringUDC.h"
#include "Platform/media/FileType.h"

namespace corvane {

// A media file type, stored as its identifier string. Only the file types the
// media layer knows read back; any other string reads as none, so a damaged
// entry cannot reach code that requires a known type.
using AVFileTypeUDC = EnumStringUDC<platform::FileType>;

} // namespace corvane
