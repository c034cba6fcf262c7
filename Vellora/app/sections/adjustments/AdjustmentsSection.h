#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

namespace vellora {

class AdjustmentsView;

// The adjustments section: the frame player in the content area, the nine
// adjustment panels in the sidebar. It holds no editing logic of its own: it
// makes the panels, renders the player with transform, crop and adjustments,
// offers the standard toolbar and touch bar, and refreshes the panels'
// headers whenever its interface reloads. Space and the arrow keys reach the
// player through the window's own key handling.
class AdjustmentsSection : public DocumentContentViewController {
    Q_OBJECT

public:
    explicit AdjustmentsSection(DocumentWindowController& windowController);

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::adjustments; }
    NavigablePlayerItem* navigablePlayerItem() const override;

    AdjustmentsView* adjustmentsView() const { return shownView; }

protected:
    QWidget* makeView() override;
    void setUpToolbar() override;
    void setUpTouchBar() override;
    void preparePlayer() override;
    void reloadInterface() override;

private:
    AdjustmentsView* shownView = nullptr;
};

} // namespace vellora
