#pragma once

namespace quillory {

// What the update manager asks of an updater.
class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;

    virtual void setAutomaticallyChecksForUpdates(bool automatically) = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    // Tells the user only when there is a newer version.
    virtual void checkForUpdatesInBackground() = 0;
    // Tells the user the outcome, whatever it is.
    virtual void checkForUpdates() = 0;
};

} // namespace quillory
