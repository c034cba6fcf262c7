#pragma once

#include "Platform/foundation/Bundle.h"
#include "Quillory/updates/SoftwareUpdater.h"
#include "Quillory/updates/UpdateManager.h"

#include <QtCore/QUrl>

#include <functional>
#include <memory>

namespace quillory {

// The update manager the controller makes. At launch it checks that updates
// can be offered at all (not sandboxed; the application's information names an
// update feed and a public key, or quietly neither) and then sets up the
// updater from the configuration. Updates are only offered: the updater reads
// the feed and opens the download page of a newer version; nothing is
// downloaded or run.
class DesktopUpdateManager : public UpdateManager {
public:
    using UpdaterMaker = std::function<std::unique_ptr<SoftwareUpdater>(const QUrl& feedURL)>;

    // The standard updater reads the feed over https.
    static UpdaterMaker standardUpdaterMaker();

    explicit DesktopUpdateManager(ReleaseController& releaseController, UpdaterMaker makeUpdater = standardUpdaterMaker(),
        platform::Bundle bundle = platform::Bundle::main());
    ~DesktopUpdateManager() override;

    // True once the launch set-up succeeded.
    bool hasUpdater() const override { return updater != nullptr; }
    // Asks the updater to check; false (and nothing happens) without one.
    bool showUpdater(bool inBackground) override;
    void applicationWillFinishLaunch() override { setupUpdater(); }

    // None until the launch set-up made it.
    SoftwareUpdater* updaterController() const { return updater.get(); }
    void setupUpdater();
    void checkForUpdates();
    void checkForUpdatesInBackground();

private:
    UpdaterMaker makeUpdater;
    platform::Bundle bundle;
    std::unique_ptr<SoftwareUpdater> updater;
};

} // namespace quillory
