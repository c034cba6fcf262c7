#pragma once

namespace vellora {

// The editing tool laid over the frame player's image.
enum class FramePlayerEditorTool { none, crop };

} // namespace vellora
