/*
 * Sends signal 0, which tests for the process without delivering anything to it.
 */
#include "Platform/foundation/ProcessLiveness.h"

#include <cerrno>
#include <signal.h>

namespace platform {

bool processHasEnded(long processId)
{
    return processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

} // namespace platform
