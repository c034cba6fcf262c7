#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

#include <memory>

namespace vellora {

class AdjustmentsView;
class FramePlayerControlsViewController;

// The adjustments section: the frame player in the content area, the nine
// adjustment panels in the sidebar. It holds no editing logic of its own: it
// makes the panels, shows the player beside them rendering transform, crop
// and adjustments without an editing tool,
// offers the standard toolbar and touch bar, and refreshes the panels'
// headers whenever its interface reloads. Space and the arrow keys reach the
// player through the window's own key handling.
class AdjustmentsSection : public DocumentContentViewController {
    Q_OBJECT

public:
    explicit AdjustmentsSection(DocumentWindowController& windowController);
    ~AdjustmentsSection() override;

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::adjustments; }
    NavigablePlayerItem* navigablePlayerItem() const override;

    AdjustmentsView* adjustmentsView() const { return shownView; }
    FramePlayerControlsViewController& framePlayerControlsViewController();

protected:
    QWidget* makeView() override;
    void setUpViews() override;
    void preparePlayer() override;
    void reloadInterface() override;

private:
    AdjustmentsView* shownView = nullptr;
    std::unique_ptr<FramePlayerControlsViewController> controls;
};

} // namespace vellora
