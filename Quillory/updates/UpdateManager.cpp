/*
 * Keeps a reference to its controller, which must outlive it, and shows no updater.
 */
#include "Quillory/updates/UpdateManager.h"

namespace quillory {

UpdateManager::UpdateManager(ReleaseController& releaseController_) : owningController(releaseController_) {}

bool UpdateManager::showUpdater(bool)
{
    return false;
}

} // namespace quillory
