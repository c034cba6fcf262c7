/*
 * A left press copies the displayed rectangle into editingCropRect, mouse moves replace that copy,
 * and the release commits it to the timelapse's edition and clears it. While the copy exists,
 * painting uses it instead of the stored region, so the edition stays untouched until the end.
 * Geometry is built afresh from the host whenever it is needed, so a change of image size or ratio
 * takes effect at the next event. Mouse points are converted to y-up on entry and the painter gets
 * the matching transform, so the arithmetic between them needs no flipping.
 */
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/output/FramePlayer.h"

#include "Corvane/graphics/QtCoordinates.h"
#include "Corvane/graphics/RectGeometry.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <array>

namespace vellora {

using corvane::RectAnchor;

namespace {

// The fractions 0 and 1 are the rectangle's own border, so the border appears and disappears
// together with the grid.
constexpr std::array<double, 4> gridFractions{0, 0.33, 0.66, 1.0};
constexpr double lineWidth = 1;

// QRectF names its y the top, but under the painter's y-up transform minY is the visual bottom
// edge.
QRectF drawn(const platform::Rect& rect)
{
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

} // namespace

CropFramePlayerEditorToolView::CropFramePlayerEditorToolView(QWidget* parent)
    : FramePlayerEditorToolView(parent)
{
    nameControl(this, QStringLiteral("player.cropTool"), TextLocalizer::localize(QStringLiteral("FramePlayerCropToolTip")));
    // A starting size only; prepareForEditor stretches the tool over its parent.
    setGeometry(0, 0, 100, 100);
}

// Without a host the whole widget counts as the image, with no ratio and a pixel size of 1 by 1.
CropGeometry CropFramePlayerEditorToolView::cropGeometry() const
{
    CropGeometry shape;
    const FramePlayerEditorView* host = editorView();
    if (!host) {
        shape.imageRect = platform::Rect(0, 0, width(), height());
        return shape;
    }
    shape.imageRect = host->shownImageRect();
    // An image 2000 pixels wide shown 500 points wide gives 0.25 points per pixel, which later
    // sets the smallest crop.
    if (const auto& image = host->shownImage())
        shape.pixelSize = {shape.imageRect.width() / image->width(), shape.imageRect.height() / image->height()};
    if (const auto& player = host->framePlayer())
        shape.ratio = player->timelapse()->edition().imageTransform.cropRatio.ratioValue();
    return shape;
}

// The dragged rectangle comes first, so a stored region is ignored during a drag. It is fitted to
// the ratio here as well, hence what is painted may be smaller than editingCropRect itself.
std::optional<platform::Rect> CropFramePlayerEditorToolView::displayedCropRect() const
{
    if (editingCropRect)
        return cropGeometry().fittedToRatio(*editingCropRect);
    const FramePlayerEditorView* host = editorView();
    if (!host || !host->framePlayer())
        return std::nullopt;
    return cropGeometry().displayedRect(host->framePlayer()->timelapse()->edition().imageTransform.cropRegion);
}

std::optional<platform::Rect> CropFramePlayerEditorToolView::editingCropRegion() const
{
    if (!editingCropRect)
        return std::nullopt;
    return cropGeometry().region(*editingCropRect);
}

bool CropFramePlayerEditorToolView::isPlaying() const
{
    const FramePlayerEditorView* host = editorView();
    return host && host->framePlayer() && host->framePlayer()->isPlaying();
}

bool CropFramePlayerEditorToolView::showsAnchor(RectAnchor anchor) const
{
    const std::optional<platform::Rect> crop = displayedCropRect();
    if (!crop || isPlaying())
        return false;
    // A drag leaves just the handle being pulled. When the whole rectangle is moved draggedAnchor
    // is empty, which differs from every anchor, so no handle shows.
    if (editingCropRect && draggedAnchor != anchor)
        return false;
    return CropGeometry::showsAnchor(anchor, *crop, cropGeometry().ratio.has_value());
}

bool CropFramePlayerEditorToolView::showsGrid() const
{
    return showsCrop() && !isPlaying();
}

void CropFramePlayerEditorToolView::prepareForEditor()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    update();
}

void CropFramePlayerEditorToolView::reloadLayers()
{
    update();
}

platform::Point CropFramePlayerEditorToolView::location(const QMouseEvent& event) const
{
    return corvane::fromQt(event.position(), height());
}

void CropFramePlayerEditorToolView::paintEvent(QPaintEvent*)
{
    const std::optional<platform::Rect> crop = displayedCropRect();
    if (!crop)
        return;
    QPainter painter(this);
    painter.setTransform(corvane::yUpTransform(height()));
    const QRectF cropArea = drawn(*crop);

    // The image outside the crop rectangle is darkened.
    QPainterPath outside;
    // Points inside both rectangles are counted twice, and the odd-even rule leaves them unfilled,
    // so the crop itself stays clear.
    outside.addRect(drawn(cropGeometry().imageRect));
    outside.addRect(cropArea);
    outside.setFillRule(Qt::OddEvenFill);
    painter.fillPath(outside, QColor(0, 0, 0, 128));

    // Handles show only outside the rectangle, as bars along its edges.
    painter.save();
    QPainterPath handleArea;
    handleArea.addRect(QRectF(0, 0, width(), height()));
    handleArea.addRect(cropArea);
    handleArea.setFillRule(Qt::OddEvenFill);
    // The clip removes the part of each handle inside the crop: of a 20-point corner square that
    // reaches 3 points out, a thin L remains.
    painter.setClipPath(handleArea);
    for (const RectAnchor anchor : RectAnchor::allValues()) {
        if (showsAnchor(anchor))
            painter.fillRect(drawn(CropGeometry::anchorFrame(*crop, anchor)), Qt::white);
    }
    // The clip has to go before the grid is drawn, because the grid lies inside the crop and would
    // be cut away.
    painter.restore();

    if (!showsGrid())
        return;
    // Each line is centred on its position. A crop from y 100 with height 300 gets horizontal
    // lines at 100, 199, 298 and 400.
    for (const double fraction : gridFractions) {
        const double y = crop->minY() + fraction * crop->height();
        painter.fillRect(QRectF(crop->minX(), y - lineWidth / 2, crop->width(), lineWidth), Qt::white);
        const double x = crop->minX() + fraction * crop->width();
        painter.fillRect(QRectF(x - lineWidth / 2, crop->minY(), lineWidth, crop->height()), Qt::white);
    }
}

// The base handler is not called, because QWidget's version forwards to mousePressEvent and would
// begin a drag. The release that ends the double click therefore finds no editingCropRect and
// commits nothing.
void CropFramePlayerEditorToolView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    const FramePlayerEditorView* host = editorView();
    if (!host || !host->framePlayer())
        return;
    FramePlayerQueue& queue = host->framePlayer()->playerQueue();
    FramePlayerRequest request = queue.request();
    request.playPause();
    queue.update(request);
}

void CropFramePlayerEditorToolView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        FramePlayerEditorToolView::mousePressEvent(event);
        return;
    }
    event->accept();
    const std::optional<platform::Rect> crop = displayedCropRect();
    if (!crop)
        return;
    const platform::Point point = location(*event);
    // Handles are tried first; a press anywhere else, even outside the rectangle, starts a move of
    // the whole.
    draggedAnchor = CropGeometry::anchorAt(*crop, point);
    if (draggedAnchor) {
        const platform::Point handle = corvane::point(*crop, *draggedAnchor);
        // The offset between pointer and handle point is kept so that the side does not jump on
        // the first move. A handle at (100, 100) pressed at (97, 105) gives (-3, 5), which each
        // move subtracts again.
        anchorShift = {point.x - handle.x, point.y - handle.y};
    }
    anchorPoint = point;
    editingCropRect = crop;
    update();
}

void CropFramePlayerEditorToolView::mouseMoveEvent(QMouseEvent* event)
{
    if (!editingCropRect) {
        FramePlayerEditorToolView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const CropGeometry shape = cropGeometry();
    const platform::Point point = location(*event);
    platform::Rect moved = *editingCropRect;
    platform::Point dragPoint = point;
    if (!draggedAnchor) {
        // A move is incremental: the rectangle shifts by the distance from the last point that
        // changed it, and is then pushed back inside the image at its full size.
        corvane::moveBy(moved, {point.x - anchorPoint.x, point.y - anchorPoint.y});
        moved = shape.clamped(moved);
    } else {
        dragPoint = shape.clamped(platform::Point{point.x - anchorShift.x, point.y - anchorShift.y});
        const RectAnchor before = *draggedAnchor;
        // The anchor is replaced by the one returned, since dragging across the opposite side
        // turns, for instance, a left handle into a right one. Later moves and the handle drawn
        // follow the new anchor.
        draggedAnchor = corvane::move(moved, before, dragPoint);
        moved = shape.atLeastMinimum(shape.constrained(moved, before), draggedAnchor);
    }
    // Returning here also leaves anchorPoint alone, so while the rectangle is held at an edge the
    // next difference is still measured from the last point that moved it.
    if (moved == *editingCropRect)
        return;
    anchorPoint = dragPoint;
    editingCropRect = moved;
    update();
}

void CropFramePlayerEditorToolView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        FramePlayerEditorToolView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The commit precedes the reset because commitCropRect reads the rectangle by reference out of
    // editingCropRect.
    if (editingCropRect)
        commitCropRect(*editingCropRect);
    editingCropRect.reset();
    draggedAnchor.reset();
    update();
}

void CropFramePlayerEditorToolView::commitCropRect(const platform::Rect& rect)
{
    const FramePlayerEditorView* host = editorView();
    if (!host || !host->framePlayer())
        return;
    // Growing comes before fitting: the minimum size already has the ratio, so a rectangle fitted
    // inside one at least that large does not fall below it. The edition is then copied, changed
    // in one field and set as a whole.
    const CropGeometry shape = cropGeometry();
    // A region of zero width or height would leave nothing to render; one
    // past the image by rounding would not decode again.
    const platform::Rect region = ImageTransform::unitCropRegion(shape.region(shape.fittedToRatio(shape.atLeastMinimum(rect, std::nullopt))));
    Timelapse& timelapse = *host->framePlayer()->timelapse();
    TimelapseEdition edition = timelapse.edition();
    edition.imageTransform.cropRegion = region;
    timelapse.setEdition(edition);
}

} // namespace vellora
