/*
 * Makes the about window on demand and holds it while it is up, one at a time. A request needs a
 * catalogue from the manager, then raises a window that is already up or has the maker build one.
 * Dismissal empties the slot for the next request.
 */
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"

#include "Quillory/marketing/MarketingManager.h"
#include "Quillory/windows/DesktopAboutAppWindowController.h"

namespace quillory {

DesktopMarketingInterfaceController::DesktopMarketingInterfaceController(MarketingManager& marketingManager_)
    : aboutWindowMaker([](DesktopMarketingInterfaceController& interface) {
        auto window = std::make_unique<DesktopAboutAppWindowController>();
        // Set before the reload, so that the reload already finds this controller.
        window->interfaceController = &interface;
        window->reloadInterface();
        return window;
    })
    , manager(marketingManager_)
{
}

DesktopMarketingInterfaceController::~DesktopMarketingInterfaceController()
{
    *alive = false;
}

ReleaseController& DesktopMarketingInterfaceController::releaseController() const
{
    return manager.releaseController();
}

bool DesktopMarketingInterfaceController::showAboutAppControl()
{
    if (!manager.marketingPackage())
        return false;
    if (aboutWindow && aboutWindow->isPopUp) {
        aboutWindow->window()->raise();
        aboutWindow->window()->activateWindow();
        return true;
    }
    if (!aboutWindow) {
        if (!aboutWindowMaker)
            return false;
        aboutWindow = aboutWindowMaker(*this);
        if (!aboutWindow)
            return false;
    }
    const std::weak_ptr<bool> stillAlive = alive;
    // Dismissal empties aboutWindow at once while deletion waits for the event loop, so a request
    // in between makes a new window.
    aboutWindow->onDismiss = [this, stillAlive] {
        // alive is declared after aboutWindow and so is destroyed before it: a dismissal during
        // the window's own destruction finds the pointer expired and returns.
        if (stillAlive.expired() || !aboutWindow)
            return;
        // The dismissal handler runs inside the window controller: let it
        // finish before the controller goes.
        aboutWindow.release()->deleteLater();
    };
    aboutWindow->presentWindow(false);
    return true;
}

} // namespace quillory
