#pragma once

namespace platform {

// Whether no process with that id runs any more. Files named after the
// process that writes them are left behind when it is killed; whoever finds
// them later removes the ones whose process has ended. An id of 0 or below,
// or one that may still be running (another user's, or reused), is not ended.
bool processHasEnded(long processId);

} // namespace platform
