/*
 * Edits a timelapse's deflickering and blending settings and plots the luminances a reader
 * supplies. An edit goes from its control through a change method and the action table to a write
 * method, which copies the stored settings, alters one field and stores the copy. reloadInterface
 * carries state the other way, from timelapse and reader to the controls. The chart counts as
 * stale when the reader's change count differs from the one last charted; new curves are then
 * computed on a worker and shown on the main thread, with a timer spacing them out while a reading
 * runs.
 */
#include "Vellora/app/sections/blending/BlendingSection.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/blending/BlendingView.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/LuminanceReader.h"

#include "Corvane/controls/CasePickers.h"
#include "Corvane/controls/SymbolOrNamedImage.h"
#include "Corvane/controls/UserEdits.h"
#include "Corvane/controls/ViewHelpers.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/text/DoubleExtensions.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/ValueLimits.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;
using platform::ValueLimits;

// While a reading runs the chart reloads at most this often, and its reloads
// take at most a tenth of the time however many frames it plots.
constexpr std::chrono::milliseconds shortestChartReloadInterval(250);
// The last reload's duration is multiplied by this to get the pause before the next one.
constexpr qint64 chartReloadsShareDivisor = 10;

// Formats with the default locale, the same one acceptedNumber parses with, so a number shown in a
// field can be read back from it.
QString numberText(std::int64_t value)
{
    return QLocale().toString(static_cast<qlonglong>(value));
}

// One curve: the frames' values in frame order, numbered from 1; a frame
// without a value leaves a gap in the numbering.
std::vector<QPointF> curve(const std::vector<TimelapseFrame>& frames, const ProcessStateData::Luminances& values)
{
    std::vector<QPointF> points;
    if (values.isEmpty())
        return points;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        // Values are looked up by the frame's URL. With values for the first and third of three
        // frames, the points lie at x = 1 and x = 3.
        const auto found = values.constFind(frames[index].url());
        if (found != values.constEnd())
            points.emplace_back(static_cast<double>(index + 1), *found);
    }
    return points;
}

} // namespace

BlendingSection::BlendingSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
    // Each firing makes one set of curves; followReader has to start the timer again for the next.
    chartReloadTimer.setSingleShot(true);
    connect(&chartReloadTimer, &QTimer::timeout, this, [this] { makeCurvesInBackground(); });
}

const ActionTable<BlendingSection>& BlendingSection::actions()
{
    using C = BlendingSection;
    // Built on the first call and shared by all sections of this class. It therefore holds member
    // pointers, and the section to act on is passed in with each use.
    static const ActionTable<C> table{{
        // Always open to menus and keys, also while a reading runs; the
        // disabled controls cannot send them then.
        {Actions::changeDeflickeringMethod, &C::writeDeflickeringMethod, &C::alwaysEnabled},
        {Actions::changeDeflickeringPasses, &C::writeDeflickeringPasses, &C::alwaysEnabled},
        {Actions::changeDeflickeringWindow, &C::writeDeflickeringWindow, &C::alwaysEnabled},
        {Actions::changeBlendingMethod, &C::writeBlendingMethod, &C::alwaysEnabled},
        {Actions::changeBlendingWindow, &C::writeBlendingWindow, &C::alwaysEnabled},
        {Actions::generateChart, &C::startReading, &C::canGenerateChart},
        {Actions::cancelChart, &C::cancelReading, &C::canCancelChart},
    }, &C::validateContentItem};
    return table;
}

bool BlendingSection::validateUserInterfaceItem(QObject* item) const
{
    return actions().validate(*this, item);
}

bool BlendingSection::canGenerateChart() const
{
    return luminanceReader().canGenerateChart();
}

bool BlendingSection::canCancelChart() const
{
    return luminanceReader().isProcessing();
}

// The progress counts only while a reading runs; it then follows the title after a colon as a
// percentage.
QString BlendingSection::previewText(bool isReading, double progress)
{
    if (!isReading)
        return TextLocalizer::localize("BlendingContentGenerateChartTitle");
    return TextLocalizer::localize("BlendingContentGeneratingChartTitle") + QStringLiteral(" : ") + corvane::formatPercent(progress);
}

void BlendingSection::changeDeflickeringMethod(QObject* sender)
{
    actions().perform(*this, Actions::changeDeflickeringMethod, sender);
}

void BlendingSection::changeDeflickeringPasses(QObject* sender)
{
    actions().perform(*this, Actions::changeDeflickeringPasses, sender);
}

void BlendingSection::changeDeflickeringWindow(QObject* sender)
{
    actions().perform(*this, Actions::changeDeflickeringWindow, sender);
}

void BlendingSection::changeBlendingMethod(QObject* sender)
{
    actions().perform(*this, Actions::changeBlendingMethod, sender);
}

void BlendingSection::changeBlendingWindow(QObject* sender)
{
    actions().perform(*this, Actions::changeBlendingWindow, sender);
}

void BlendingSection::generateChart(QObject* sender)
{
    actions().perform(*this, Actions::generateChart, sender);
}

void BlendingSection::cancelChart(QObject* sender)
{
    actions().perform(*this, Actions::cancelChart, sender);
}

// One button both starts and cancels a reading. Generating is tried first, and when neither is
// possible the click does nothing.
void BlendingSection::updateChart(QObject* sender)
{
    if (canGenerateChart())
        generateChart(sender);
    else if (canCancelChart())
        cancelChart(sender);
}

void BlendingSection::writeDeflickeringMethod(QObject*)
{
    // The setter takes the whole value, so starting from a copy of the stored one keeps the passes
    // and the window as they are.
    ImageDeflickering deflickering = timelapse().edition().imageDeflickering;
    // A selection that matches no case is stored as Method::none.
    deflickering.method = corvane::selectedCase(shownView->deflickeringModePopUpButton(), BlendingView::deflickeringMethods())
                              .value_or(ImageDeflickering::Method::none);
    timelapse().setImageDeflickering(deflickering);
}

void BlendingSection::writeDeflickeringPasses(QObject*)
{
    ImageDeflickering deflickering = timelapse().edition().imageDeflickering;
    // The stored number goes along so that the field can show it again when the typed one is
    // refused; in that case nothing is written to the timelapse.
    const auto passes = acceptedNumber(shownView->deflickeringPassesTextField(), deflickering.passes,
                                       ValueLimits::deflickeringPasses.lower, ValueLimits::deflickeringPasses.upper);
    if (!passes)
        return;
    deflickering.passes = *passes;
    timelapse().setImageDeflickering(deflickering);
}

void BlendingSection::writeDeflickeringWindow(QObject*)
{
    ImageDeflickering deflickering = timelapse().edition().imageDeflickering;
    const auto window = acceptedNumber(shownView->deflickeringWindowTextField(), deflickering.window,
                                       ValueLimits::deflickeringWindow.lower, ValueLimits::deflickeringWindow.upper);
    if (!window)
        return;
    deflickering.window = *window;
    timelapse().setImageDeflickering(deflickering);
}

void BlendingSection::writeBlendingMethod(QObject*)
{
    ImageBlending blending = timelapse().edition().imageBlending;
    blending.method = corvane::selectedCase(shownView->blendingModePopUpButton(), BlendingView::blendingMethods()).value_or(ImageBlending::Method::none);
    timelapse().setImageBlending(blending);
}

void BlendingSection::writeBlendingWindow(QObject*)
{
    ImageBlending blending = timelapse().edition().imageBlending;
    const auto window = acceptedNumber(shownView->blendingWindowTextField(), blending.window, ValueLimits::blendingWindow.lower,
                                       ValueLimits::blendingWindow.upper);
    if (!window)
        return;
    blending.window = *window;
    timelapse().setImageBlending(blending);
}

// Gives the typed number, or nothing when it is refused; the field's text is rewritten either way.
// Both bounds are inclusive: with bounds 1 and 10, "10" is accepted, while "0", "11", "abc" and an
// empty field bring back the stored number.
std::optional<std::int64_t> BlendingSection::acceptedNumber(QLineEdit& field, std::int64_t stored, std::int64_t lower, std::int64_t upper)
{
    bool ok = false;
    const qlonglong typed = QLocale().toLongLong(field.text().trimmed(), &ok);
    // A negative count or one beyond the limits would stop the deflickering
    // job or keep it busy for hours: the field goes back to the stored value.
    if (!ok || typed < lower || typed > upper) {
        field.setText(numberText(stored));
        return std::nullopt;
    }
    // Shows the accepted number in the locale's own form, so surrounding spaces disappear.
    field.setText(numberText(typed));
    return typed;
}

void BlendingSection::startReading(QObject*)
{
    // An edit still open in the window is ended first, so that the reading does not start from
    // settings older than what the user typed. If the edit cannot be ended, no reading starts.
    QWidget* window = shownView->window();
    if (!window || !corvane::endEditing(*window))
        return;
    // Ending the edit may have stored a setting that changes what is needed.
    if (luminanceReader().canGenerateChart())
        luminanceReader().readLuminances();
}

void BlendingSection::cancelReading(QObject*)
{
    luminanceReader().cancelChart();
}

QWidget* BlendingSection::makeView()
{
    shownView = new BlendingView;
    QPushButton* continueButton = &shownView->continueButton();
    connect(continueButton, &QPushButton::clicked, this, [this, continueButton] { continueToNextStep(continueButton); });
    // The activated signal is sent when the user picks an item, not when code changes the index,
    // so the selection made in reloadInterface does not come back as an edit.
    connect(&shownView->deflickeringModePopUpButton(), &QComboBox::activated, this,
            [this] { changeDeflickeringMethod(&shownView->deflickeringModePopUpButton()); });
    corvane::onEditCommitted(shownView->deflickeringPassesTextField(), *this,
                             [this] { changeDeflickeringPasses(&shownView->deflickeringPassesTextField()); });
    corvane::onEditCommitted(shownView->deflickeringWindowTextField(), *this,
                             [this] { changeDeflickeringWindow(&shownView->deflickeringWindowTextField()); });
    connect(&shownView->blendingModePopUpButton(), &QComboBox::activated, this,
            [this] { changeBlendingMethod(&shownView->blendingModePopUpButton()); });
    corvane::onEditCommitted(shownView->blendingWindowTextField(), *this,
                             [this] { changeBlendingWindow(&shownView->blendingWindowTextField()); });
    return shownView;
}

void BlendingSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    // The first curves are made on the calling thread, so the chart is filled before any
    // background reload has run.
    reloadLuminanceChart();
    // Held weakly: a click after the section has gone does nothing.
    connect(&shownView->previewView(), &QAbstractButton::clicked, this,
            [section = QPointer<BlendingSection>(this)] {
                if (section)
                    section->updateChart(&section->shownView->previewView());
            });
}

// Both curves and the frame count come from one reading, so they fit each other. The function uses
// no section, which lets the worker call it.
BlendingSection::Curves BlendingSection::curvesOf(const ProcessStateData& reading)
{
    return {curve(reading.frames, reading.originalLuminances), curve(reading.frames, reading.expectedLuminances),
            static_cast<int>(reading.frames.size())};
}

void BlendingSection::reloadLuminanceChart()
{
    // The count is taken before the curves are read. A change that falls in between then leaves
    // the count behind the reader's and leads to one more reload; in the opposite order it would
    // be taken for charted.
    chartedChange = luminanceReader().changeCount();
    showCurves(luminanceReader().read(&curvesOf));
}

// Curves still being made count as not up to date, even though chartedChange already holds the new
// count by then.
bool BlendingSection::isChartUpToDate() const
{
    return chartedChange == luminanceReader().changeCount() && !curvesInBackground;
}

void BlendingSection::makeCurvesInBackground()
{
    // Only the newest request may show its result. If request 4 starts before request 3 has
    // finished, the curves of 3 are dropped and curvesInBackground stays true until those of 4
    // arrive.
    const std::uint64_t request = ++chartRequests;
    curvesInBackground = true;
    // Stored before the worker reads, for the same reason as in reloadLuminanceChart: a later
    // change must still be seen as new.
    chartedChange = luminanceReader().changeCount();
    QElapsedTimer clock;
    clock.start();
    // The worker reads through the captured process state and does not touch the section. The weak
    // pointer is only carried along and is tested on the main thread, since the section may be
    // gone by then.
    platform::workPool().start(
        [section = QPointer<BlendingSection>(this), reading = luminanceReader().processState(), request, clock] {
            Curves curves = reading->read(&curvesOf);
            // The lambda is mutable so that the curves can be moved on to the chart instead of
            // copied.
            platform::MainThread::async([section, request, clock, curves = std::move(curves)]() mutable {
                if (!section || request != section->chartRequests)
                    return;
                section->curvesInBackground = false;
                section->showCurves(std::move(curves));
                // Read after drawing, from a clock started before the work was queued: the time
                // covers the wait for a worker and for the main thread as well as the computing
                // and drawing.
                section->lastChartReloadNanoseconds = clock.nsecsElapsed();
            });
        });
}

// Takes the curves by value so that their points can be moved into the chart. The chart is
// reloaded last, once both curves and the count are set.
void BlendingSection::showCurves(Curves curves)
{
    LuminanceChartView& chart = shownView->luminanceChartView();
    chart.setOriginalLuminances(std::move(std::get<0>(curves)));
    chart.setExpectedLuminances(std::move(std::get<1>(curves)));
    chart.setLuminanceCount(std::get<2>(curves));
    chart.reloadChart();
}

// Decides when the chart is made again after the reader has changed. Once the reading has ended, a
// pending timer is dropped and the curves are made at once, so the final values do not wait for
// the interval.
void BlendingSection::followReader(bool isReading)
{
    if (chartedChange == luminanceReader().changeCount())
        return;
    if (!isReading) {
        chartReloadTimer.stop();
        makeCurvesInBackground();
        return;
    }
    // A timer already running is left alone, because restarting it on each notification would keep
    // putting the reload off. None is started while curves are being made either; a later call
    // does so if the count still differs.
    if (!chartReloadTimer.isActive() && !curvesInBackground) {
        const auto share = std::chrono::nanoseconds(lastChartReloadNanoseconds * chartReloadsShareDivisor);
        // The longer pause wins: a last reload of 10 ms asks for 100 ms and gets 250, one of 40 ms
        // gets 400. Fractions of a millisecond are rounded up, so the pause does not fall below
        // its share.
        chartReloadTimer.start(std::max<std::chrono::milliseconds>(shortestChartReloadInterval,
                                                                   std::chrono::ceil<std::chrono::milliseconds>(share)));
    }
}

void BlendingSection::reloadInterface()
{
    DocumentContentViewController::reloadInterface();
    // Every notification the section follows lands here, coalesced, so the
    // chart follows the reader without a reload of its own.
    const auto [isReading, progress] =
        luminanceReader().read([](const ProcessStateData& reading) { return std::pair(reading.isProcessing(), reading.progress); });
    followReader(isReading);

    BlendingView& view = *shownView;
    view.continueButton().setEnabled(canContinueToNextStep());

    const ImageDeflickering& deflickering = timelapse().edition().imageDeflickering;
    const ImageBlending& blending = timelapse().edition().imageBlending;
    view.deflickeringModePopUpButton().setEnabled(!isReading);
    corvane::selectCase(view.deflickeringModePopUpButton(), BlendingView::deflickeringMethods(), deflickering.method);
    // Passes and window can be edited only with a method other than none and while no reading
    // runs. Their stored numbers are still passed to the disabled fields.
    const bool deflickers = !isReading && deflickering.method != ImageDeflickering::Method::none;
    view.deflickeringPassesTextField().setEnabled(deflickers);
    view.deflickeringWindowTextField().setEnabled(deflickers);
    corvane::showText(view.deflickeringPassesTextField(), numberText(deflickering.passes));
    corvane::showText(view.deflickeringWindowTextField(), numberText(deflickering.window));

    view.blendingModePopUpButton().setEnabled(!isReading);
    corvane::selectCase(view.blendingModePopUpButton(), BlendingView::blendingMethods(), blending.method);
    view.blendingWindowTextField().setEnabled(!isReading && blending.method != ImageBlending::Method::none);
    corvane::showText(view.blendingWindowTextField(), numberText(blending.window));

    CircularButton& button = view.previewView();
    const QString title = previewText(isReading, progress);
    button.setText(title);
    button.setAccessibleName(title);
    // If no image is found the button gets an empty icon and keeps its text.
    button.setIcon(corvane::symbolOrNamedImage(isReading ? QStringLiteral("xmark") : QStringLiteral("chart.xyaxis.line")).value_or(QIcon()));
    button.setToolTip(isReading ? TextLocalizer::localize("BlendingContentCancelChartToolTip") : QString());
    // The button goes away only when no reading runs and the values are valid; during a reading it
    // stays, since it is then the way to cancel.
    const bool hidden = !isReading && luminanceReader().areValuesValid();
    // This method runs on every coalesced notification, so the fade is requested only when the
    // state flips and not again on each reload.
    if (chartButtonHidden != hidden) {
        chartButtonHidden = hidden;
        corvane::setWithAnimation(button, CircularButton::fadeSeconds, hidden);
    }
}

} // namespace vellora
