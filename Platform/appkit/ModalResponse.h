#pragma once

namespace platform {

// The codes a modal run, a sheet or an alert ends with.
namespace ModalResponse {
inline constexpr int cancel = 0;
inline constexpr int ok = 1;
inline constexpr int stop = -1000;
inline constexpr int abort = -1001;
// The first button of an alert; the n-th button answers alertFirstButton + n - 1.
inline constexpr int alertFirstButton = 1000;
inline constexpr int alertSecondButton = 1001;
inline constexpr int alertThirdButton = 1002;
} // namespace ModalResponse

} // namespace platform
