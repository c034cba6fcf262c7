#pragma once

#include "Tolvane/PreferencePanelController.h"

namespace vellora {

// The application's preferences window: one General page, hence no toolbar.
class PreferencesController : public tolvane::PreferencePanelController {
    Q_OBJECT

public:
    using PreferencePanelController::PreferencePanelController;

    void setupInitialPanels() override;

    // The process's one preferences window controller, made on first use.
    static PreferencesController& shared();
};

} // namespace vellora
