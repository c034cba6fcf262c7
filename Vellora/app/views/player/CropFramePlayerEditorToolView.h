#pragma once

#include "Vellora/app/views/player/CropGeometry.h"
#include "Vellora/app/views/player/FramePlayerEditorToolView.h"

#include <optional>

namespace vellora {

// The crop tool over the frame player's image: the image outside the crop
// rectangle is darkened, the rectangle's border and a grid at 0.33 and 0.66
// are drawn in white, and white handles sit just outside its corners and
// edges. Dragging a handle resizes the rectangle (across the opposite side it
// mirrors), dragging elsewhere moves it; it stays inside the image, keeps the
// edition's ratio, and never gets smaller than a pixel of the frame per side.
// The region is written into the edition once, at the end of the drag, so a
// drag is at most one undo step. A double click plays or pauses.
class CropFramePlayerEditorToolView : public FramePlayerEditorToolView {
    Q_OBJECT

public:
    explicit CropFramePlayerEditorToolView(QWidget* parent = nullptr);

    CropGeometry cropGeometry() const;
    // The rectangle shown, in y-up view coordinates: the one being dragged,
    // else the stored region; none without a region.
    std::optional<platform::Rect> displayedCropRect() const;
    // The dragged rectangle in units of the image; none between drags.
    std::optional<platform::Rect> editingCropRegion() const;
    bool isDragging() const { return editingCropRect.has_value(); }
    std::optional<corvane::RectAnchor> movedAnchor() const { return draggedAnchor; }
    // Whether the handle shows now.
    bool showsAnchor(corvane::RectAnchor anchor) const;
    // Whether the darkening, border and grid show now.
    bool showsCrop() const { return displayedCropRect().has_value(); }
    bool showsGrid() const;

    void prepareForEditor() override;
    void reloadLayers() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void commitCropRect(const platform::Rect& rect);
    bool isPlaying() const;
    platform::Point location(const QMouseEvent& event) const;

    std::optional<platform::Rect> editingCropRect;
    platform::Point anchorPoint;
    platform::Point anchorShift;
    std::optional<corvane::RectAnchor> draggedAnchor;
};

} // namespace vellora
