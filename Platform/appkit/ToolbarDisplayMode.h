/*
 * Names how a Toolbar's buttons show their icon and text.
 */
#pragma once

namespace platform {

enum class ToolbarDisplayMode { automatic = 0, iconAndLabel = 1, iconOnly = 2, labelOnly = 3 };

} // namespace platform
