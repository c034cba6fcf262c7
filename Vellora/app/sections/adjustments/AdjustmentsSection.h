#pragma once

#include "Vellora/app/sections/FramePlayerSection.h"

namespace vellora {

class AdjustmentsView;

// The adjustments section: the frame player in the content area, the nine
// adjustment panels in the sidebar. It holds no editing logic of its own: it
// makes the panels, shows the player beside them rendering transform, crop
// and adjustments without an editing tool,
// offers the standard toolbar and touch bar, and refreshes the panels'
// headers whenever its interface reloads. Space and the arrow keys reach the
// player through the window's own key handling.
class AdjustmentsSection : public FramePlayerSection {
    Q_OBJECT

public:
    explicit AdjustmentsSection(DocumentWindowController& windowController);
    ~AdjustmentsSection() override;

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::adjustments; }

    AdjustmentsView* adjustmentsView() const { return shownView; }

protected:
    QWidget* makeView() override;
    QWidget& playerContainer() const override;
    void preparePlayer() override;
    void reloadInterface() override;

private:
    AdjustmentsView* shownView = nullptr;
};

} // namespace vellora
