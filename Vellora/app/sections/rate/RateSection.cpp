/*
 * Carries edits between the widgets of a RateView and the time-lapse's content encoding. A
 * widget's signal calls a public slot, the slot goes through the action table, and the table leads
 * to a private writer that stores a changed copy of the encoding. In the other direction
 * reloadInterface fills the widgets from the stored encoding. makeView has to run first, since the
 * other view code and the writers dereference the view it creates.
 */
#include "Vellora/app/sections/rate/RateSection.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/rate/DurationText.h"
#include "Vellora/app/sections/rate/RateView.h"
#include "Vellora/app/views/export/CircularProgressBar.h"
#include "Vellora/app/views/preview/VideoPreviewControlsView.h"
#include "Vellora/app/views/preview/VideoPreviewControlsViewController.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/controls/CasePickers.h"
#include "Corvane/controls/UserEdits.h"
#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/foundation/text/RealNumber.h"
#include "Platform/foundation/ValueLimits.h"

#include <QtCore/QLocale>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;

// The dial's limits are narrower than the field's: a typed rate such as 200 can be stored although
// the dial ends at 120.
constexpr double slowestDialRate = 1;
constexpr double fastestDialRate = 120;

// Writes the fewest digits that still give the same number, without an exponent and with the
// locale's decimal sign: 24 reads "24", and 23.98 reads "23,98" where a comma is used.
QString rateText(double framesPerSecond)
{
    return QLocale().toString(framesPerSecond, 'f', QLocale::FloatingPointShortest);
}

} // namespace

RateSection::RateSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
}

RateSection::~RateSection() = default;

// The controller is made on the first call, whether that comes from setUpViews or from outside,
// and later calls return the same one. The section owns it, so the reference ends with the
// section.
VideoPreviewControlsViewController& RateSection::videoPreviewControlsViewController()
{
    if (!controls)
        controls = std::make_unique<VideoPreviewControlsViewController>(documentWindowController());
    return *controls;
}

NavigablePlayerItem* RateSection::navigablePlayerItem() const
{
    return videoPreviewer().asset();
}

// Asks the previewer alone, whereas the dial and the field depend on the section's own
// isProcessing().
bool RateSection::canChangePreviewRange() const
{
    return !videoPreviewer().isProcessing();
}

std::optional<double> RateSection::acceptedFramesPerSecond(const QString& typed)
{
    bool ok = false;
    // The user's locale is tried first and the C locale second, so that where a comma is the
    // decimal sign both "29,97" and "29.97" are understood. The second attempt overwrites ok,
    // which then speaks for the last parse made.
    double value = QLocale().toDouble(typed.trimmed(), &ok);
    if (!ok)
        value = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A rate of 0 would divide the writer's frame times by zero, and one
    // above the limit is refused by every reader of the settings.
    const double rounded = corvane::round(value, 2);
    if (!platform::ValueLimits::framesPerSecond.contains(rounded))
        return std::nullopt;
    return rounded;
}

// 300 frames at 24 per second last 12.5 seconds and read "13s" in English. The test is written as
// !(x > 0) so that NaN fails it too, along with zero and negative rates.
QString RateSection::durationText(std::size_t frameCount, double framesPerSecond)
{
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond))
        return QString();
    return abbreviatedDuration(static_cast<double>(frameCount) / framesPerSecond);
}

// Pairs each action with the method that carries it out and the one that says whether it is
// available. The table names the private writers, not the public slots: the slots themselves call
// perform, so naming them here would loop without end. It is built once and shared by the
// sections, which is why the section is passed in with each call.
const ActionTable<RateSection>& RateSection::actions()
{
    using C = RateSection;
    static const ActionTable<C> table{{
        {Actions::slideCustomFPS, &C::writeDialRate, &C::canSlideCustomFPS},
        {Actions::changeCustomFPS, &C::writeTypedRate, &C::canChangeCustomFPS},
        {Actions::changePreviewRange, &C::writePreviewRange, &C::canChangePreviewRange},
    }, &C::validateContentItem};
    return table;
}

bool RateSection::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

void RateSection::slideCustomFPS(QObject* sender)
{
    actions().perform(*this, Actions::slideCustomFPS, sender);
}

void RateSection::changeCustomFPS(QObject* sender)
{
    actions().perform(*this, Actions::changeCustomFPS, sender);
}

void RateSection::changePreviewRange(QObject* sender)
{
    actions().perform(*this, Actions::changePreviewRange, sender);
}

// Has no range check of its own; it relies on the limits that setUpViews gives the dial.
void RateSection::writeDialRate(QObject*)
{
    setFramesPerSecond(corvane::round(shownView->circularProgressBar().value(), 2));
}

void RateSection::writeTypedRate(QObject*)
{
    QLineEdit& field = shownView->customFPSTextField();
    const auto accepted = acceptedFramesPerSecond(field.text());
    if (!accepted) {
        // The field shows the stored rate again.
        field.setText(rateText(timelapse().contentEncoding().fps));
        return;
    }
    // The text is replaced even if the stored rate stays the same: with 24 stored, a typed
    // "24.001" turns back into "24".
    field.setText(rateText(*accepted));
    setFramesPerSecond(*accepted);
}

// Changes one field in a copy and hands the whole copy back, so that the other settings, such as
// the preview range, keep their values.
void RateSection::setFramesPerSecond(double framesPerSecond)
{
    ContentEncoding encoding = timelapse().contentEncoding();
    encoding.fps = framesPerSecond;
    timelapse().setContentEncoding(encoding);
}

void RateSection::writePreviewRange(QObject*)
{
    ContentEncoding encoding = timelapse().contentEncoding();
    // A pop-up with no matching selection counts as the full range.
    encoding.previewRange = corvane::selectedCase(shownView->previewRangePopUpButton(), RateView::previewRanges())
                                .value_or(ContentEncoding::PreviewRange::full);
    timelapse().setContentEncoding(encoding);
}

// The signals call the public slots, so a click takes the same path as any other caller of the
// action. The pop-up is connected through activated, which Qt emits only for a choice by the user;
// selecting an item from reloadInterface therefore writes nothing back.
QWidget* RateSection::makeView()
{
    shownView = new RateView;
    QPushButton* continueButton = &shownView->continueButton();
    connect(continueButton, &QPushButton::clicked, this, [this, continueButton] { continueToNextStep(continueButton); });
    CircularProgressBar* dial = &shownView->circularProgressBar();
    connect(dial, &CircularProgressBar::actionTriggered, this, [this, dial] { slideCustomFPS(dial); });
    QLineEdit* field = &shownView->customFPSTextField();
    corvane::onEditCommitted(*field, *this, [this, field] { changeCustomFPS(field); });
    QComboBox* ranges = &shownView->previewRangePopUpButton();
    connect(ranges, &QComboBox::activated, this, [this, ranges] { changePreviewRange(ranges); });
    return shownView;
}

void RateSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    VideoPreviewControlsViewController& preview = videoPreviewControlsViewController();
    corvane::addFilledSubview(shownView->contentContainer(), preview.controlsView());
    // shared_from_this needs the player and the previewer to be held by a shared_ptr already;
    // otherwise it throws.
    preview.setFramePlayer(framePlayer().shared_from_this());
    preview.setVideoPreviewer(videoPreviewer().shared_from_this());
    shownView->previewRangePopUpButton().setEnabled(canChangePreviewRange());
    CircularProgressBar& dial = shownView->circularProgressBar();
    dial.setMinValue(slowestDialRate);
    dial.setMaxValue(fastestDialRate);
}

void RateSection::preparePlayer()
{
    DocumentContentViewController::preparePlayer();
    // The frame stands for the movie: it is drawn as the output is, whichever
    // section drew it last, so that the picture has the output's proportions.
    FramePlayerRequest request = framePlayerQueue().request();
    // Only the steps are replaced; the rest of the request stays as the queue holds it after the
    // base class has prepared it.
    request.steps = RenderingSteps::forColorAdjustment();
    framePlayerQueue().update(request);
}

// Overwrites the widgets from the stored encoding. The duration comes last because it is worked
// out from the field's text, which must have been brought up to date by then.
void RateSection::reloadInterface()
{
    DocumentContentViewController::reloadInterface();
    const ContentEncoding& encoding = timelapse().contentEncoding();
    RateView& view = *shownView;
    view.continueButton().setEnabled(canContinueToNextStep());

    QLineEdit& field = view.customFPSTextField();
    corvane::showText(field, rateText(encoding.fps));
    view.fpsProgressTextField().setText(rateText(encoding.fps));
    view.circularProgressBar().setValue(encoding.fps);
    const bool editable = !isProcessing();
    field.setEnabled(editable);
    view.circularProgressBar().setEnabled(editable);

    corvane::selectCase(view.previewRangePopUpButton(), RateView::previewRanges(), encoding.previewRange);
    view.previewRangePopUpButton().setEnabled(canChangePreviewRange());
    reloadDuration();
}

// With 900 frames, "60" in the field gives 15 seconds; an empty field falls back to the stored
// rate, and a stored 30 gives 30 seconds.
void RateSection::reloadDuration()
{
    // The duration follows the field, so that it shows the rate as entered;
    // a rate the field would refuse counts as the stored one.
    const double rate = acceptedFramesPerSecond(shownView->customFPSTextField().text()).value_or(timelapse().contentEncoding().fps);
    shownView->durationTextField().setText(durationText(timelapse().frames().size(), rate));
}

} // namespace vellora
