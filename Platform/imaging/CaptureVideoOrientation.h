#pragma once

namespace platform {

// How a camera was held when it captured a picture.
enum class CaptureVideoOrientation : int {
    portrait = 1,           // home button at the bottom
    portraitUpsideDown = 2, // home button at the top
    landscapeRight = 3,     // home button on the right
    landscapeLeft = 4,      // home button on the left
};

} // namespace platform
