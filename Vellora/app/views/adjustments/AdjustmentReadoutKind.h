#pragma once

namespace vellora {

// Which fraction of its slider a read-out shows: natural runs from 0 at the
// minimum to 1 at the maximum, relative from -1 through 0 in the middle to 1.
enum class AdjustmentReadoutKind { natural, relative };

} // namespace vellora
