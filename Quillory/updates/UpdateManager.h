#pragma once

#include "Quillory/release/QuietLifeCycleHandler.h"

namespace quillory {

class ReleaseController;

// The kit's update and review service. This base offers nothing: no updater,
// no review prompt, no review page.
class UpdateManager : public QuietLifeCycleHandler {
public:
    explicit UpdateManager(ReleaseController& releaseController);

    ReleaseController& releaseController() const { return owningController; }

    virtual bool hasReviewControl() const { return false; }
    virtual bool hasReviewPage() const { return false; }
    virtual bool hasUpdater() const { return false; }
    virtual bool showReviewControl() { return false; }
    virtual bool showReviewPage() { return false; }
    virtual bool showUpdater(bool inBackground);

private:
    ReleaseController& owningController;
};

} // namespace quillory
