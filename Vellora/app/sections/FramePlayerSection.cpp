/*
 * Puts the window's frame player and its controls into a view that a subclass supplies. setUpViews
 * runs the base setup first, then hands the controls a shared reference to the player and places
 * them in playerContainer(), which must be valid by then.
 */
#include "Vellora/app/sections/FramePlayerSection.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/output/FramePlayer.h"

namespace vellora {

FramePlayerSection::FramePlayerSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
}

FramePlayerSection::~FramePlayerSection() = default;

NavigablePlayerItem* FramePlayerSection::navigablePlayerItem() const
{
    return &framePlayer();
}

FramePlayerControlsViewController& FramePlayerSection::framePlayerControlsViewController()
{
    // Made on first request, so a caller that comes before setUpViews gets the same object that is
    // placed later.
    if (!controls)
        controls = std::make_unique<FramePlayerControlsViewController>(documentWindowController());
    return *controls;
}

void FramePlayerSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    FramePlayerControlsViewController& playerControls = framePlayerControlsViewController();
    playerControls.setFramePlayer(framePlayer().shared_from_this());
    playerControls.placeIn(playerContainer());
}

} // namespace vellora
