#pragma once

#include "Corvane/foundation/defaults/EnumStringUDC.h"
#include "Platform/media/VideoCodecType.h"

namespace corvane {

// A video codec type, stored as its four-character code string. Only the
// codecs the writer knows read back; any other string reads as none.
using AVVideoCodecTypeUDC = EnumStringUDC<platform::VideoCodecType>;

} // namespace corvane
