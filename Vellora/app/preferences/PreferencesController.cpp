#include "Vellora/app/preferences/PreferencesController.h"

#include "Vellora/app/preferences/GeneralPreferencesViewController.h"

namespace vellora {

void PreferencesController::setupInitialPanels()
{
    panels = {std::make_shared<GeneralPreferencesViewController>()};
}

PreferencesController& PreferencesController::shared()
{
    // Kept until the process ends, as the one window it shows again each time.
    static PreferencesController* controller = PreferencePanelController::make<PreferencesController>().release();
    return *controller;
}

} // namespace vellora
