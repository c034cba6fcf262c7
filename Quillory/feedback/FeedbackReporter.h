#pragma once

#include "Quillory/release/QuietLifeCycleHandler.h"

namespace quillory {

class ReleaseController;

// The kit's contact service, one of the release controller's three life-cycle
// handlers. With none of its windows open it lets the application quit.
class FeedbackReporter : public QuietLifeCycleHandler {
public:
    explicit FeedbackReporter(ReleaseController& releaseController);

    ReleaseController& releaseController() const { return owningController; }

private:
    ReleaseController& owningController;
};

} // namespace quillory
