/*
 * Turns the sidebar's check rows into changes of the image transform in the time-lapse's edition,
 * and that transform back into check marks. A click performs its action through the action table,
 * whose entries are the toggle methods; these edit a copy of the edition and hand it back.
 * reloadInterface derives the marks from the stored transform alone, so the rows hold no state of
 * their own. The crop is described by a ratio and an optional region together, and neither tells
 * by itself which row is chosen. makeView has to run before anything that uses the view.
 */
#include "Vellora/app/sections/transforms/TransformsSection.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/transforms/TransformsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/sidebar/SidebarCheckView.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include <QtWidgets/QPushButton>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;
using CropRatio = ImageTransform::CropRatio;

} // namespace

TransformsSection::TransformsSection(DocumentWindowController& windowController)
    : FramePlayerSection(windowController)
{
}

TransformsSection::~TransformsSection() = default;

// The toggle methods do the work themselves and do not go back through the table, so they can be
// named here directly. A new ratio needs an entry here, a toggle method and a place in makeView's
// list of ratio actions.
const ActionTable<TransformsSection>& TransformsSection::actions()
{
    using C = TransformsSection;
    static const ActionTable<C> table{{
        {Actions::toggleRotateLeft, &C::toggleRotateLeft, &C::canChooseTransform},
        {Actions::toggleRotateRight, &C::toggleRotateRight, &C::canChooseTransform},
        {Actions::toggleFlipVertical, &C::toggleFlipVertical, &C::canChooseTransform},
        {Actions::toggleFlipHorizontal, &C::toggleFlipHorizontal, &C::canChooseTransform},
        {Actions::toggleCropOriginal, &C::toggleCropOriginal, &C::canChooseTransform},
        {Actions::toggleCropFreeForm, &C::toggleCropFreeForm, &C::canChooseTransform},
        {Actions::toggleCropSquare, &C::toggleCropSquare, &C::canChooseTransform},
        {Actions::toggleCrop16w10h, &C::toggleCrop16w10h, &C::canChooseTransform},
        {Actions::toggleCrop16w9h, &C::toggleCrop16w9h, &C::canChooseTransform},
        {Actions::toggleCrop9w16h, &C::toggleCrop9w16h, &C::canChooseTransform},
        {Actions::toggleCrop8w10h, &C::toggleCrop8w10h, &C::canChooseTransform},
        {Actions::toggleCrop5w7h, &C::toggleCrop5w7h, &C::canChooseTransform},
        {Actions::toggleCrop4w3h, &C::toggleCrop4w3h, &C::canChooseTransform},
        {Actions::toggleCrop3w5h, &C::toggleCrop3w5h, &C::canChooseTransform},
        {Actions::toggleCrop3w2h, &C::toggleCrop3w2h, &C::canChooseTransform},
    }, &C::validateContentItem};
    return table;
}

bool TransformsSection::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

// The change runs at once on a copy, and the time-lapse sees nothing until setEdition. Only the
// transform is handed to the callback, so the other parts of the edition go back as they were.
void TransformsSection::changeTransform(const std::function<void(ImageTransform&)>& change)
{
    TimelapseEdition edition = timelapse().edition();
    change(edition.imageTransform);
    timelapse().setEdition(edition);
}

// A region has to exist afterwards, because reloadInterface marks a ratio row only when there is
// one, and freeform without a region means the original frame. The default rectangle from 0 to 1
// covers the whole frame, so the region is given in fractions of the frame, not in pixels. A
// region already drawn is kept here as it is.
void TransformsSection::chooseCropRatio(CropRatio ratio)
{
    changeTransform([ratio](ImageTransform& transform) {
        transform.cropRatio = ratio;
        if (!transform.cropRegion)
            transform.cropRegion = platform::Rect(0, 0, 1, 1);
    });
}

// The new rotation is derived from the current one, so the result depends on what is stored.
// Rotation is a single value, which is why the left and right rows are never marked together.
void TransformsSection::toggleRotateLeft(QObject*)
{
    changeTransform([](ImageTransform& transform) { transform.rotation = transform.rotation.toggledLeft(); });
}

void TransformsSection::toggleRotateRight(QObject*)
{
    changeTransform([](ImageTransform& transform) { transform.rotation = transform.rotation.toggledRight(); });
}

// As with the rotation, the new flip is computed from the stored one and not set outright.
void TransformsSection::toggleFlipVertical(QObject*)
{
    changeTransform([](ImageTransform& transform) { transform.flip = transform.flip.flippedVertical(); });
}

void TransformsSection::toggleFlipHorizontal(QObject*)
{
    changeTransform([](ImageTransform& transform) { transform.flip = transform.flip.flippedHorizontal(); });
}

// Clearing the region is not enough: the ratio must return to freeform as well. A square ratio
// left without a region would match none of the crop rows, and no crop choice would be marked.
void TransformsSection::toggleCropOriginal(QObject*)
{
    changeTransform([](ImageTransform& transform) {
        transform.cropRatio = CropRatio::freeform;
        transform.cropRegion.reset();
    });
}

// Differs from the original crop only in having a region. Chosen on an uncropped frame, it starts
// with a region over the whole frame, and the mark moves from one row to the other.
void TransformsSection::toggleCropFreeForm(QObject*)
{
    chooseCropRatio(CropRatio::freeform);
}

void TransformsSection::toggleCropSquare(QObject*)
{
    chooseCropRatio(CropRatio::square);
}

void TransformsSection::toggleCrop16w10h(QObject*)
{
    chooseCropRatio(CropRatio::ratio16w10h);
}

void TransformsSection::toggleCrop16w9h(QObject*)
{
    chooseCropRatio(CropRatio::ratio16w9h);
}

void TransformsSection::toggleCrop9w16h(QObject*)
{
    chooseCropRatio(CropRatio::ratio9w16h);
}

void TransformsSection::toggleCrop8w10h(QObject*)
{
    chooseCropRatio(CropRatio::ratio8w10h);
}

void TransformsSection::toggleCrop5w7h(QObject*)
{
    chooseCropRatio(CropRatio::ratio5w7h);
}

void TransformsSection::toggleCrop4w3h(QObject*)
{
    chooseCropRatio(CropRatio::ratio4w3h);
}

void TransformsSection::toggleCrop3w5h(QObject*)
{
    chooseCropRatio(CropRatio::ratio3w5h);
}

void TransformsSection::toggleCrop3w2h(QObject*)
{
    chooseCropRatio(CropRatio::ratio3w2h);
}

// Creates the view and gives each row's button its action. The lambdas copy the button and action
// pointers, so the local arrays may end with this method.
QWidget* TransformsSection::makeView()
{
    shownView = new TransformsView;
    const std::pair<SidebarCheckView*, const char*> rows[] = {
        {&shownView->rotateLeftCheckView(), Actions::toggleRotateLeft},
        {&shownView->rotateRightCheckView(), Actions::toggleRotateRight},
        {&shownView->flipVerticalCheckView(), Actions::toggleFlipVertical},
        {&shownView->flipHorizontalCheckView(), Actions::toggleFlipHorizontal},
        {&shownView->cropOriginalCheckView(), Actions::toggleCropOriginal},
        {&shownView->cropFreeFormCheckView(), Actions::toggleCropFreeForm},
    };
    // The order must match the ratio rows, which TransformsView creates in the order of the ratio
    // cases without freeform. Rows and actions are paired by place alone: the first row gets the
    // square action. The loop below runs to the number of rows, so a row more than there are
    // actions would read past the end of this array.
    const char* ratioActions[] = {Actions::toggleCropSquare, Actions::toggleCrop16w10h, Actions::toggleCrop16w9h,
                                  Actions::toggleCrop9w16h,  Actions::toggleCrop8w10h,  Actions::toggleCrop5w7h,
                                  Actions::toggleCrop4w3h,   Actions::toggleCrop3w5h,   Actions::toggleCrop3w2h};
    auto wire = [this](SidebarCheckView* row, const char* action) {
        QPushButton* button = &row->checkButton();
        button->setProperty("action", QByteArray(action));
        connect(button, &QPushButton::clicked, this, [this, button, action] { actions().perform(*this, action, button); });
    };
    for (const auto& [row, action] : rows)
        wire(row, action);
    for (std::size_t at = 0; at < shownView->cropRatioCheckViews().size(); ++at)
        wire(shownView->cropRatioCheckViews()[at], ratioActions[at]);

    QPushButton* continueButton = &shownView->continueButton();
    connect(continueButton, &QPushButton::clicked, this, [this, continueButton] { continueToNextStep(continueButton); });
    return shownView;
}

// Usable only once makeView has set the view.
QWidget& TransformsSection::playerContainer() const
{
    return shownView->contentContainer();
}

// The base class prepares the player first; then the steps are replaced in the request the queue
// holds, and the crop tool is chosen. Steps and tool belong together: if the crop were rendered as
// well, the region would be drawn over a picture already cut down to it.
void TransformsSection::preparePlayer()
{
    FramePlayerSection::preparePlayer();
    // Rotation and flip only: the crop tool frames its region on the uncropped frame.
    FramePlayerRequest request = framePlayerQueue().request();
    request.steps = RenderingSteps::forImageTransform();
    framePlayerQueue().update(request);
    framePlayerControlsViewController().setEditorTool(FramePlayerEditorTool::crop);
}

// Marks at most one crop row. No region with freeform marks the original, a region with freeform
// marks the free form, and a region with another ratio marks that ratio's row.
void TransformsSection::reloadInterface()
{
    FramePlayerSection::reloadInterface();
    shownView->continueButton().setEnabled(canContinueToNextStep());

    const ImageTransform& transform = timelapse().edition().imageTransform;
    shownView->rotateLeftCheckView().setChecked(transform.rotation == ImageTransform::Rotation::left);
    shownView->rotateRightCheckView().setChecked(transform.rotation == ImageTransform::Rotation::right);
    shownView->flipVerticalCheckView().setChecked(transform.flip.isVertical());
    shownView->flipHorizontalCheckView().setChecked(transform.flip.isHorizontal());
    const bool hasRegion = transform.cropRegion.has_value();
    shownView->cropOriginalCheckView().setChecked(!hasRegion && transform.cropRatio == CropRatio::freeform);
    shownView->cropFreeFormCheckView().setChecked(hasRegion && transform.cropRatio == CropRatio::freeform);
    // The ratio rows follow the ratio cases after freeform.
    for (std::size_t at = 0; at < shownView->cropRatioCheckViews().size(); ++at) {
        // Row 0 stands for case 1, which holds only while freeform is the first of the cases.
        // TransformsView skips freeform wherever it stands, so moving it in the list would shift
        // the marks against the rows.
        const CropRatio ratio = ImageTransform::CropRatioCases::rawValues[at + 1].value;
        shownView->cropRatioCheckViews()[at]->setChecked(hasRegion && transform.cropRatio == ratio);
    }
}

} // namespace vellora
