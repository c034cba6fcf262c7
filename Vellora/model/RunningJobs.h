#pragma once

#include <cstddef>

namespace vellora {

class ProcessRunner;

// The jobs whose thread still runs, in the whole application: an ending
// application cancels them and lets them end while it can still take their
// last reports on the main thread. A runner is listed by its thread, which
// holds it alive while listed. Any thread.
class RunningJobs {
public:
    static std::size_t count();
    static void cancelAll();

    static void add(ProcessRunner& runner);
    static void remove(ProcessRunner& runner);
};

} // namespace vellora
