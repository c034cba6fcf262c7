#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where a diagnostic line goes. The fixed texts that users and tests rely on
// keep the stream they have always been written to.
enum class DiagnosticStream { standardOutput, standardError };

// Writes `line` and a line break to `stream` in one piece and flushes it, so
// lines from several threads never interleave and a test that captures the
// stream sees each line as soon as it is reported; once journal reporting is
// on, the line is an entry of the journal too. The one way our libraries
// report a diagnostic; nothing is logged anywhere else.
void reportDiagnostic(DiagnosticStream stream, std::string_view line);

// From now on every diagnostic is also an entry of the systemd journal under
// `identifier` (the application's name, which a report's console text looks
// for), when a journal is there. `journalNamespace` names a journal of its
// own; empty, the system's. An empty identifier turns journal reporting off.
void reportDiagnosticsToJournal(const std::string& identifier, const std::string& journalNamespace = {});

} // namespace platform
