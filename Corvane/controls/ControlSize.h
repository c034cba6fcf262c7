#pragma once

namespace corvane {

// The sizes a control comes in; each has its own system font size.
enum class ControlSize { regular, small, mini, large };

} // namespace corvane
