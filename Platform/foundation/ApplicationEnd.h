#pragma once

#include "Platform/foundation/BackgroundWork.h"

#include <chrono>

namespace platform {

// The end of the application, from the moment its quit goes ahead until this
// goes: every wait for work meanwhile (jobs ending, reads and renders left
// running, each waited for in turn) takes what is left of one limit, so that
// together they never last longer than it. One at a time; any thread may ask.
class ApplicationEnd {
public:
    explicit ApplicationEnd(std::chrono::milliseconds limit = workEndLimit);
    ~ApplicationEnd();
    ApplicationEnd(const ApplicationEnd&) = delete;
    ApplicationEnd& operator=(const ApplicationEnd&) = delete;

    // The longest a wait for work may last now: `limit`, and while the
    // application ends no more than what is left of the end's limit.
    static std::chrono::milliseconds waitLimit(std::chrono::milliseconds limit = workEndLimit);
};

} // namespace platform
