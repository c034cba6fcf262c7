#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

#include <memory>

class QWidget;

namespace vellora {

class FramePlayerControlsViewController;

// A section whose view hosts the frame player, with its controls, in the
// content area: the player is what the window's keys navigate.
class FramePlayerSection : public DocumentContentViewController {
    Q_OBJECT

public:
    explicit FramePlayerSection(DocumentWindowController& windowController);
    ~FramePlayerSection() override;

    NavigablePlayerItem* navigablePlayerItem() const override;
    FramePlayerControlsViewController& framePlayerControlsViewController();

protected:
    // Places the player's controls in the view's `playerContainer`.
    void setUpViews() override;
    virtual QWidget& playerContainer() const = 0;

private:
    std::unique_ptr<FramePlayerControlsViewController> controls;
};

} // namespace vellora
