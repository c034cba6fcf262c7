#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/output/FramePlayer.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace vellora {

namespace {

// The adjustments' place in the section group and the section control.
constexpr int sectionIndex = 2;

} // namespace

AdjustmentsSection::AdjustmentsSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
}

AdjustmentsSection::~AdjustmentsSection() = default;

FramePlayerControlsViewController& AdjustmentsSection::framePlayerControlsViewController()
{
    if (!controls)
        controls = std::make_unique<FramePlayerControlsViewController>(*this);
    return *controls;
}

NavigablePlayerItem* AdjustmentsSection::navigablePlayerItem() const
{
    return &framePlayer();
}

QWidget* AdjustmentsSection::makeView()
{
    shownView = new AdjustmentsView(framePlayer().shared_from_this());
    QPushButton* continueButton = &shownView->continueButton();
    connect(continueButton, &QPushButton::clicked, this, [this, continueButton] { continueToNextStep(continueButton); });
    return shownView;
}

void AdjustmentsSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    FramePlayerControlsViewController& playerControls = framePlayerControlsViewController();
    playerControls.setFramePlayer(framePlayer().shared_from_this());
    auto* fill = new QVBoxLayout(&shownView->contentContainer());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(&playerControls.controlsView());
}

void AdjustmentsSection::setUpToolbar()
{
    addBackToolbarItem();
    addToolbarFlexibleSpace();
    addSectionGroupToolbarItem(sectionIndex);
    addToolbarFlexibleSpace();
    addProfileToolbarItem();
    addHelpToolbarItem();
}

void AdjustmentsSection::setUpTouchBar()
{
    dynamicTouchBar().addItemSet([] { return true; });
    addBackTouchBarItem();
    addTouchBarFlexibleSpace();
    addSectionControlTouchBarItem(sectionIndex);
    addTouchBarFlexibleSpace();
    addContinueTouchBarItem();
}

void AdjustmentsSection::preparePlayer()
{
    DocumentContentViewController::preparePlayer();
    FramePlayerRequest request = framePlayerQueue().request();
    request.steps = RenderingSteps::forColorAdjustment();
    framePlayerQueue().update(request);
    // The panels edit colour only: the player shows no editing tool here.
    framePlayerControlsViewController().setEditorTool(FramePlayerEditorTool::none);
}

void AdjustmentsSection::reloadInterface()
{
    DocumentContentViewController::reloadInterface();
    shownView->continueButton().setEnabled(canContinueToNextStep());
    for (AdjustmentPanel* panel : shownView->panels())
        panel->reloadHeader();
}

} // namespace vellora
