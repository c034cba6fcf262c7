#pragma once

#include "Vellora/app/sections/frames/FramesDisplayViewController.h"

namespace vellora {

class RightClickTableView;

// The frames as a table: number, file name, creation and modification date.
// Frames dragged between two rows move there; a drop on a row is refused.
class FramesListViewController : public FramesDisplayViewController {
    Q_OBJECT

public:
    static constexpr const char* draggedRowTypePrefix = "Vellora.FramesContentViewController.DraggedRow.";

    explicit FramesListViewController(FramesSection& section);

    RightClickTableView* framesTableView() const { return table; }

    // Scrolls the first selected row into view and takes the keyboard.
    void viewDidAppear() override;

private:
    RightClickTableView* table;
};

} // namespace vellora
