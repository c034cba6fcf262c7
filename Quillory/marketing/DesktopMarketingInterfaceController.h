#pragma once

#include "Quillory/windows/DesktopPopUpWindowController.h"

#include <functional>
#include <memory>

namespace quillory {

class MarketingManager;
class ReleaseController;

// Shows the about window for the marketing manager and keeps its controller
// while it is up.
class DesktopMarketingInterfaceController {
public:
    // Makes the about window's controller, filled from the catalogue.
    using AboutWindowMaker = std::function<std::unique_ptr<DesktopPopUpWindowController>(DesktopMarketingInterfaceController&)>;

    explicit DesktopMarketingInterfaceController(MarketingManager& marketingManager);
    virtual ~DesktopMarketingInterfaceController();

    MarketingManager& marketingManager() const { return manager; }
    virtual ReleaseController& releaseController() const;
    DesktopPopUpWindowController* aboutAppWindowController() const { return aboutWindow.get(); }

    // How the about window is made (the kit's about window unless replaced);
    // without one there is no window to show.
    AboutWindowMaker aboutWindowMaker;

    virtual bool hasAboutAppControl() const { return true; }
    // False without a catalogue or an about window; brings a shown window to
    // the front; otherwise shows a new one. True when a window is up.
    virtual bool showAboutAppControl();
    // An open about window does not hold up quitting.
    virtual bool askCanQuitApplication() { return true; }

private:
    MarketingManager& manager;
    std::unique_ptr<DesktopPopUpWindowController> aboutWindow;
    // Watched weakly by the about window's dismissal handler.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace quillory
