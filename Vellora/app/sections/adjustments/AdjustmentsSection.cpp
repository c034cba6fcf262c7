/*
 * Shows the frame player beside the adjustment panels and has it render the steps for colour
 * adjustment. makeView must run before playerContainer and reloadInterface, as both dereference
 * the view it stores. The view receives the player when it is built, while the inherited setup
 * places the player's controls in its content area.
 */
#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/output/FramePlayer.h"

#include <QtWidgets/QPushButton>

namespace vellora {

AdjustmentsSection::AdjustmentsSection(DocumentWindowController& windowController)
    : FramePlayerSection(windowController)
{
}

AdjustmentsSection::~AdjustmentsSection() = default;

QWidget* AdjustmentsSection::makeView()
{
    shownView = new AdjustmentsView(framePlayer().shared_from_this());
    QPushButton* continueButton = &shownView->continueButton();
    connect(continueButton, &QPushButton::clicked, this, [this, continueButton] { continueToNextStep(continueButton); });
    return shownView;
}

QWidget& AdjustmentsSection::playerContainer() const
{
    return shownView->contentContainer();
}

void AdjustmentsSection::preparePlayer()
{
    FramePlayerSection::preparePlayer();
    // The current request is copied and only its steps are replaced, so its other fields carry
    // over into the update.
    FramePlayerRequest request = framePlayerQueue().request();
    request.steps = RenderingSteps::forColorAdjustment();
    framePlayerQueue().update(request);
    // The panels edit colour only: the player shows no editing tool here.
    framePlayerControlsViewController().setEditorTool(FramePlayerEditorTool::none);
}

void AdjustmentsSection::reloadInterface()
{
    FramePlayerSection::reloadInterface();
    shownView->continueButton().setEnabled(canContinueToNextStep());
    for (AdjustmentPanel* panel : shownView->panels())
        panel->reloadHeader();
}

} // namespace vellora
