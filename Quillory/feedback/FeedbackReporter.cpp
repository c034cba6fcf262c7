#include "Quillory/feedback/FeedbackReporter.h"

namespace quillory {

FeedbackReporter::FeedbackReporter(ReleaseController& releaseController_) : owningController(releaseController_) {}

} // namespace quillory
