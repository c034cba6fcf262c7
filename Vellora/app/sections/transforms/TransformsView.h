#pragma once

#include <QtWidgets/QWidget>

#include <vector>

class QPushButton;

namespace vellora {

class SidebarCheckView;

// The transforms section's widgets: the frame player in the content area and,
// in the sidebar, one check row per rotation, flip and crop choice above the
// continue button.
class TransformsView : public QWidget {
    Q_OBJECT

public:
    explicit TransformsView(QWidget* parent = nullptr);

    // Receives the player controls' view.
    QWidget& contentContainer() const { return *content; }
    QPushButton& continueButton() const { return *continueAction; }

    SidebarCheckView& rotateLeftCheckView() const { return *rotateLeft; }
    SidebarCheckView& rotateRightCheckView() const { return *rotateRight; }
    SidebarCheckView& flipVerticalCheckView() const { return *flipVertical; }
    SidebarCheckView& flipHorizontalCheckView() const { return *flipHorizontal; }
    SidebarCheckView& cropOriginalCheckView() const { return *cropOriginal; }
    SidebarCheckView& cropFreeFormCheckView() const { return *cropFreeForm; }
    // One per fixed ratio, in the order of the ratio cases after freeform.
    const std::vector<SidebarCheckView*>& cropRatioCheckViews() const { return cropRatios; }

private:
    QWidget* content;
    QPushButton* continueAction;
    SidebarCheckView* rotateLeft;
    SidebarCheckView* rotateRight;
    SidebarCheckView* flipVertical;
    SidebarCheckView* flipHorizontal;
    SidebarCheckView* cropOriginal;
    SidebarCheckView* cropFreeForm;
    std::vector<SidebarCheckView*> cropRatios;
};

} // namespace vellora
