#pragma once

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;

namespace vellora {

class AdjustmentPanel;
class FramePlayer;

// The adjustments section's widgets: the frame player's controls in the
// content area and, in the sidebar, the nine adjustment panels stacked in a
// scroll area above the continue button.
class AdjustmentsView : public QWidget {
    Q_OBJECT

public:
    explicit AdjustmentsView(const std::shared_ptr<FramePlayer>& framePlayer, QWidget* parent = nullptr);

    // Receives the player controls' view.
    QWidget& contentContainer() const { return *content; }
    QScrollArea& sidebar() const { return *scrollArea; }
    QPushButton& continueButton() const { return *continueAction; }
    // In the order they are stacked.
    const std::vector<AdjustmentPanel*>& panels() const { return sectionPanels; }

private:
    QWidget* content;
    QScrollArea* scrollArea;
    QPushButton* continueAction;
    std::vector<AdjustmentPanel*> sectionPanels;
};

} // namespace vellora
