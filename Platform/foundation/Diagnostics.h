#pragma once

#include <string_view>

namespace platform {

// Where a diagnostic line goes. The fixed texts that users and tests rely on
// keep the stream they have always been written to.
enum class DiagnosticStream { standardOutput, standardError };

// Writes `line` and a line break to `stream` in one piece and flushes it, so
// lines from several threads never interleave and a test that captures the
// stream sees each line as soon as it is reported. The one way our libraries
// report a diagnostic; nothing is logged anywhere else.
void reportDiagnostic(DiagnosticStream stream, std::string_view line);

} // namespace platform
