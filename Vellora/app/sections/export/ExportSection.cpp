/*
 * Runs the export page: it shows the time-lapse's export, encoding and metadata settings, writes
 * edits back, and starts, cancels and reveals an export. A control's signal is sent as an action
 * name, which the exportActions() table maps to the private method that does the work and to the
 * check that permits it. In the other direction, reloadInterface() fills the controls from the
 * time-lapse and from the exporter's job, which is read through readState(). A start from the
 * buttons passes through chooseThenWrite(), chooseDestination() and writeNow(), and exportDidEnd()
 * follows when the exporter calls back. The view has to be made before the methods that show or
 * read settings can run.
 */
#include "Vellora/app/sections/export/ExportSection.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/ExportCompletedNotification.h"
#include "Vellora/app/common/DialogStartFolder.h"
#include "Vellora/app/sections/export/ExportView.h"
#include "Vellora/app/views/export/BigProgressIndicator.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/TimelapseWriterFailure.h"

#include "Corvane/controls/CasePickers.h"
#include "Corvane/controls/UserEdits.h"
#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/files/URLHelpers.h"
#include "Corvane/foundation/text/DoubleExtensions.h"
#include "Corvane/foundation/text/StringHelpers.h"
#include "Corvane/graphics/SystemSound.h"
#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/Alert.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/desktop/FileViewer.h"
#include "Platform/desktop/UserNotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "Quillory/release/ReleaseController.h"
#include "Quillory/updates/DesktopUpdateManager.h"

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace vellora {

namespace {

using Actions = DocumentWindowActions;
using Status = ProcessStateData::Status;
using Step = ProcessStateData::Step;
using Resolution = ContentEncoding::Resolution;

// Why the export refused its settings before any frame was read, in words
// the user can act on; none for any other end.
std::optional<QString> settingsRefusal(const ProcessStateData& job)
{
    // front() on an empty list is undefined, so a job without errors leaves here.
    if (job.errors.empty())
        return std::nullopt;
    // A stored exception reveals its type only when thrown, so it is rethrown and caught at once.
    // Errors after the first are not looked at: a refusal in second place gives no text.
    try {
        std::rethrow_exception(job.errors.front());
    } catch (const TimelapseWriterFailure& failure) {
        // An empty reason counts as no refusal, so sublineText() falls back to its general
        // sentence instead of showing one with a gap.
        if (failure.error() == TimelapseWriterError::invalidVideoSettings && !failure.reason().empty())
            return QString::fromStdString(failure.reason());
    } catch (...) {
        // Other failures are told in the log only.
    }
    return std::nullopt;
}

// Where nothing could show the export, the window says where it is, in a
// field the user can select and copy from.
void tellWhereTheExportIs(QWidget* window, const QUrl& output)
{
    // Created without a parent and handed to the alert as its last member; the callback below
    // disposes of it when the alert ends.
    auto* location = new QLineEdit(output.toLocalFile());
    location->setObjectName(QStringLiteral("exportLocationField"));
    location->setAccessibleName(TextLocalizer::localize("ExportContentLocationTitle"));
    corvane::makeReadOnly(*location);
    location->setMinimumWidth(360);
    // Setting the text leaves the cursor at its end, which would scroll a long path to its tail;
    // position 0 shows the beginning.
    location->setCursorPosition(0);
    const platform::Alert alert{platform::Alert::Style::warning, TextLocalizer::localize("ExportContentNotShownMessageText"),
        TextLocalizer::localize("ExportContentNotShownInformativeText"), {TextLocalizer::localize("ExportContentNotShownOKButtonTitle")}, location};
    // The QPointer reads null if the field has already been destroyed, so it is not deleted twice.
    // deleteLater() puts the deletion off until control is back in the event loop, after this
    // callback has returned.
    platform::AlertPresenter::shared().beginSheet(alert, window, [location = QPointer<QLineEdit>(location)](int) {
        if (location)
            location->deleteLater();
    });
}

// The one list that filling, reading and selecting go through for a pop-up of all cases, so the
// three agree on the order.
template <typename Enumeration>
std::vector<Enumeration> allCases()
{
    const auto cases = Enumeration::allCases();
    return {cases.begin(), cases.end()};
}

// Fills a pop-up with every case of an enumeration, titled by `label`.
template <typename Enumeration, typename Label>
void fillCases(QComboBox& popUp, Label label)
{
    corvane::setCaseList(popUp, allCases<Enumeration>(), label);
}

// The case the pop-up shows, or `fallback` when it shows none.
template <typename Enumeration>
Enumeration selectedCaseOr(const QComboBox& popUp, Enumeration fallback)
{
    return corvane::selectedCase(popUp, allCases<Enumeration>()).value_or(fallback);
}

// Selects the value's item, or none when the list has no such item.
template <typename T>
void showCase(QComboBox& popUp, const std::vector<T>& values, const T& value)
{
    // A value can be missing for the codecs, whose list depends on the container: a stored codec
    // that the container does not support ends at index -1, Qt's index for no current item.
    const auto tag = corvane::tagOfCase(values, value);
    if (tag)
        corvane::selectItemWithTag(popUp, *tag);
    else
        popUp.setCurrentIndex(-1);
}

// For pop-ups that list every case of the enumeration. The codec pop-up needs the overload above,
// with its own shorter list.
template <typename Enumeration>
void showCase(QComboBox& popUp, const Enumeration& value)
{
    showCase(popUp, allCases<Enumeration>(), value);
}

// The resolution pop-up's presets, in order; an item's tag is its position here.
const std::array<Resolution::Preset, 9>& resolutionPresets()
{
    // Static, so that each call returns the same array: reloadInterface() takes begin() and end()
    // from separate calls and compares the iterators. If presets() changes its length, the 9 in
    // the return type has to change with it, or this does not compile.
    static const auto presets = Resolution::presets();
    return presets;
}

// Lets reloadInterface() compare the titles a pop-up holds with the ones it should hold; an empty
// pop-up gives an empty list.
std::vector<QString> itemTitles(const QComboBox& popUp)
{
    std::vector<QString> titles;
    for (int index = 0; index < popUp.count(); ++index)
        titles.push_back(popUp.itemText(index));
    return titles;
}

bool isWritableFolder(const QUrl& url)
{
    // With an error_code, is_directory() answers false instead of throwing when the path cannot be
    // examined. The test for a local URL stands first, so a remote one is not turned into a file
    // path. A stored folder that has since been deleted fails here, and chooseDestination() then
    // asks for another.
    std::error_code error;
    return url.isLocalFile() && std::filesystem::is_directory(platform::filePath(url), error) && corvane::isWritable(url);
}

} // namespace

ExportSection::ExportSection(DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
{
}

// Keeps a typed pointer to the view it hands out. The setup, reload and write methods dereference
// that pointer unchecked, so this has to run before them.
QWidget* ExportSection::makeView()
{
    shownView = new ExportView;
    return shownView;
}

// Fills the controls first and connects them last, so nothing set here can reach the write methods
// as if the user had entered it.
void ExportSection::setUpViews()
{
    DocumentContentViewController::setUpViews();
    ExportView& form = *shownView;
    fillCases<TimelapseExport::Content>(form.contentPopUpButton(), [](const TimelapseExport::Content& content) { return content.localizedDescription(); });
    fillCases<ContentEncoding::TableType>(form.tableTypePopUpButton(), [](const ContentEncoding::TableType& type) { return type.title(); });
    fillCases<ContentEncoding::ImageType>(form.imageTypePopUpButton(), [](const ContentEncoding::ImageType& type) { return type.title(); });
    fillCases<ContentEncoding::VideoType>(form.videoTypePopUpButton(), [](const ContentEncoding::VideoType& type) { return type.title(); });
    // Starts with every codec; reloadInterface() replaces the list when the chosen container
    // supports a different one.
    fillCases<ContentEncoding::VideoCodec>(form.codecTypePopUpButton(), [](const ContentEncoding::VideoCodec& codec) { return codec.title(); });
    fillCases<ContentEncoding::Background>(form.backgroundPopUpButton(), [](const ContentEncoding::Background& background) { return background.title(); });
    fillCases<ContentEncoding::Aspect>(form.aspectPopUpButton(), [](const ContentEncoding::Aspect& aspect) { return aspect.title(); });

    QComboBox& resolution = form.resolutionPopUpButton();
    resolution.clear();
    form.resolutionWidthField().setValue(customSideWithoutSize);
    form.resolutionHeightField().setValue(customSideWithoutSize);
    // A preset's tag is its index, 0 to 8 for the nine presets, and writeResolution() turns it
    // back by that index. It takes a negative tag as the custom size, so customResolutionTag has
    // to stay below zero.
    for (std::size_t position = 0; position < resolutionPresets().size(); ++position)
        resolution.addItem(Resolution(resolutionPresets()[position]).title(), static_cast<int>(position));
    resolution.insertSeparator(resolution.count());
    // A separator is an item of its own, at count() - 1 right after its insertion: the presets
    // take indexes 0 to 8, the separator 9 and the custom item 10. Item index and tag therefore
    // part ways here, which is why selection goes by tag.
    resolution.setItemData(resolution.count() - 1, separatorTag);
    resolution.addItem(TextLocalizer::localize("VideoSettingsResolutionUseCustom"), customResolutionTag);

    connectControls();
}

void ExportSection::connectControls()
{
    ExportView& form = *shownView;
    // Makes the handler for one control: it sends the action with this section as target and the
    // control as sender. The inner lambda captures by value because it outlives this method.
    const auto send = [this](const char* action, QObject* control) {
        return [this, action, control] { platform::ActionRouter::sendAction(action, this, control); };
    };
    const std::pair<QComboBox*, const char*> popUps[] = {
        {&form.contentPopUpButton(), Actions::changeContent},
        {&form.tableTypePopUpButton(), Actions::changeTableType},
        {&form.imageTypePopUpButton(), Actions::changeImageType},
        {&form.videoTypePopUpButton(), Actions::changeVideoType},
        {&form.codecTypePopUpButton(), Actions::changeCodecType},
        {&form.backgroundPopUpButton(), Actions::changeBackground},
        {&form.aspectPopUpButton(), Actions::changeAspect},
        {&form.resolutionPopUpButton(), Actions::changeResolution},
    };
    // QComboBox emits `activated` for the user's choice but not for a selection made in code, so
    // the selections made by reloadInterface() do not write the shown value back.
    for (const auto& [popUp, action] : popUps)
        connect(popUp, &QComboBox::activated, this, send(action, popUp));
    const std::pair<QLineEdit*, const char*> fields[] = {
        {&form.filenameTextField(), Actions::changeFilename},
        {&form.metadataAuthorTextField(), Actions::changeAuthor},
        {&form.metadataTitleTextField(), Actions::changeTitle},
        {&form.metadataDescriptionTextField(), Actions::changeDescription},
    };
    for (const auto& [field, action] : fields)
        corvane::onEditCommitted(*field, *this, send(action, field));
    // Both sides send the same action as the pop-up, since writeResolution() reads the pop-up and,
    // for a custom size, both fields, whichever of the three was changed.
    for (QSpinBox* side : {&form.resolutionWidthField(), &form.resolutionHeightField()})
        corvane::onEditCommitted(*side, *this, send(Actions::changeResolution, side));
    const std::pair<QPushButton*, const char*> buttons[] = {
        {&form.destinationButton(), Actions::changeDestination},
        {&form.exportVideoButton(), Actions::exportVideo},
        {&form.cancelExportButton(), Actions::cancelExport},
        {&form.exportAgainButton(), Actions::exportAgain},
        {&form.showInFinderButton(), Actions::showInFinder},
    };
    for (const auto& [button, action] : buttons)
        connect(button, &QPushButton::clicked, this, send(action, button));
}

// Builds two sets of items under opposite conditions: the navigation and export items while the
// exporter is idle, the cancel item while it runs.
void ExportSection::setUpTouchBar()
{
    // The conditions are kept and asked later, so they hold a guarded pointer. Once the section is
    // gone the first set applies, with its export button disabled, and the second does not.
    const QPointer<ExportSection> guarded(this);
    dynamicTouchBar().addItemSet([guarded] { return !guarded || !guarded->contentExporter().isProcessing(); });
    addBackTouchBarItem();
    addTouchBarFlexibleSpace();
    addSectionControlTouchBarItem(sectionIndex());
    addTouchBarFlexibleSpace();
    dynamicTouchBar().addButton(
        [this](auto& settings) {
            settings.title = TextLocalizer::localize("ExportContentExportTouchButton");
            settings.bezelColor = QPalette().color(QPalette::Highlight);
            settings.action = QByteArray(Actions::exportVideo);
            settings.target = this;
        },
        [guarded](auto&, QToolButton& button) { button.setEnabled(guarded && guarded->canExportVideo()); });

    dynamicTouchBar().addItemSet([guarded] { return guarded && guarded->contentExporter().isProcessing(); });
    addTouchBarFlexibleSpace();
    dynamicTouchBar().addButton(
        [this](auto& settings) {
            settings.title = TextLocalizer::localize("ExportContentCancelTouchButton");
            settings.action = QByteArray(Actions::cancelExport);
            settings.target = this;
        },
        [guarded](auto&, QToolButton& button) { button.setEnabled(guarded && guarded->canCancelExport()); });
}

// Shows the settings from copies taken at the top, so one reload works on one state of them. It
// also runs while an export progresses, so work added here is repeated many times in a run.
void ExportSection::reloadInterface()
{
    DocumentContentViewController::reloadInterface();
    ExportView& form = *shownView;
    const TimelapseExport exportSettings = timelapse().timelapseExport();
    const ContentEncoding encoding = timelapse().edition().contentEncoding;
    const MetadataInfo metadata = timelapse().edition().metadataInfo;
    // Editing stops for the exporter's job and also for whatever else isProcessing() reports. The
    // export button does not follow this flag: canExportVideo() asks the exporter alone.
    const bool formEnabled = !contentExporter().isProcessing() && !isProcessing();

    showCase(form.contentPopUpButton(), exportSettings.content);
    form.contentPopUpButton().setEnabled(formEnabled);

    // A name that was not set shows as an empty field, and the placeholder then tells the default
    // name for the chosen content.
    corvane::showText(form.filenameTextField(), exportSettings.filename.value_or(QString()));
    form.filenameTextField().setPlaceholderText(exportSettings.content.defaultFilename());
    form.filenameTextField().setEnabled(formEnabled);

    form.destinationButton().setEnabled(formEnabled);
    corvane::showText(form.destinationTextField(), exportSettings.destinationURL
            ? corvane::abreviatingTildeInPath(QString::fromStdString(platform::filePath(*exportSettings.destinationURL).string()))
            : TextLocalizer::localize("ExportContentNoDestination"));

    // The table, image and video groups are each visible for their own content only. The hidden
    // ones are filled as well, so a change of content has just their visibility to switch.
    form.tableOptionsView().setHidden(exportSettings.content != TimelapseExport::Content::tables);
    showCase(form.tableTypePopUpButton(), encoding.tableType);
    form.tableTypePopUpButton().setEnabled(formEnabled);
    form.imageOptionsView().setHidden(exportSettings.content != TimelapseExport::Content::images);
    showCase(form.imageTypePopUpButton(), encoding.imageType);
    form.imageTypePopUpButton().setEnabled(formEnabled);
    form.videoOptionsView().setHidden(exportSettings.content != TimelapseExport::Content::video);
    showCase(form.videoTypePopUpButton(), encoding.videoType);
    form.videoTypePopUpButton().setEnabled(formEnabled);

    // Refilled only when the container's list differs: progress reloads cost no menu rebuild.
    const auto codecs = encoding.videoType.supportedCodecs();
    std::vector<QString> codecTitles;
    for (const auto& codec : codecs)
        codecTitles.push_back(codec.title());
    if (itemTitles(form.codecTypePopUpButton()) != codecTitles)
        corvane::setCaseList(form.codecTypePopUpButton(), codecs, [](const ContentEncoding::VideoCodec& codec) { return codec.title(); });
    // Has to follow the refill, which replaces the items, and has to use the same codec list,
    // because a tag counts positions in that list and not among all codecs.
    showCase(form.codecTypePopUpButton(), codecs, encoding.codecType);
    form.codecTypePopUpButton().setEnabled(formEnabled);

    showCase(form.backgroundPopUpButton(), encoding.background);
    form.backgroundPopUpButton().setEnabled(formEnabled);
    showCase(form.aspectPopUpButton(), encoding.aspect);
    form.aspectPopUpButton().setEnabled(formEnabled);

    QComboBox& resolution = form.resolutionPopUpButton();
    resolution.setEnabled(formEnabled);
    const bool isCustom = encoding.resolution.isCustom();
    // The sides can be edited for a custom size only; for a preset their whole group is hidden
    // further down.
    form.resolutionWidthField().setEnabled(formEnabled && isCustom);
    form.resolutionHeightField().setEnabled(formEnabled && isCustom);
    form.resolutionSizeView().setHidden(!isCustom);
    // A resolution may have no dimension, and the fields then show customSideWithoutSize. A
    // preset's dimension is put into the hidden fields too, so a later switch to custom starts
    // from that size.
    const auto size = encoding.resolution.dimension();
    corvane::showValue(form.resolutionWidthField(), size ? static_cast<int>(size->width) : customSideWithoutSize);
    corvane::showValue(form.resolutionHeightField(), size ? static_cast<int>(size->height) : customSideWithoutSize);
    // Stays at the custom tag unless the resolution is a preset, whose index replaces it: the
    // third preset gives 2. A preset that is not in the list would give 9, one past the last
    // preset's tag.
    int tag = customResolutionTag;
    if (const auto preset = encoding.resolution.preset())
        tag = static_cast<int>(std::find(resolutionPresets().begin(), resolutionPresets().end(), *preset) - resolutionPresets().begin());
    corvane::selectItemWithTag(resolution, tag);

    corvane::showText(form.metadataAuthorTextField(), metadata.author);
    form.metadataAuthorTextField().setEnabled(formEnabled);
    corvane::showText(form.metadataTitleTextField(), metadata.title);
    form.metadataTitleTextField().setEnabled(formEnabled);
    corvane::showText(form.metadataDescriptionTextField(), metadata.description);
    form.metadataDescriptionTextField().setEnabled(formEnabled);

    reloadProgressArea();
}

// Shows the job's progress and outcome and picks the buttons that fit its step. It is the last
// part of each reloadInterface().
void ExportSection::reloadProgressArea()
{
    ExportView& form = *shownView;
    // An empty text hides the label, which is how headlineText() removes the headline between
    // runs.
    const auto showLabel = [](QLabel& label, const QString& value) {
        label.setText(value);
        label.setHidden(value.isEmpty());
    };
    showLabel(form.progressTextField(), progressText());
    showLabel(form.headlineTextField(), headlineText());
    showLabel(form.sublineTextField(), sublineText());
    form.bigProgressIndicator().setProgressValue(contentExporter().readState([](const ProcessStateData& job) { return job.progress; }));

    // The step splits the buttons: while preparing, only the export button can show, and in later
    // steps the other three follow their own checks. A job that is processing but still preparing
    // shows none of the four, because canExportVideo() is false by then.
    const bool preparing = contentExporter().readState([](const ProcessStateData& job) { return job.step == Step::preparing; });
    form.exportVideoButton().setVisible(preparing && canExportVideo());
    form.cancelExportButton().setVisible(!preparing && canCancelExport());
    form.exportAgainButton().setVisible(!preparing && canExportAgain());
    form.showInFinderButton().setVisible(!preparing && canShowInFinder());
}

QString ExportSection::progressText() const
{
    return corvane::formatPercent(contentExporter().readState([](const ProcessStateData& job) { return job.progress; }));
}

QString ExportSection::headlineText() const
{
    // A run ends in the step it was in (the writer completes a movie while
    // still writing), so the step is told only while the run goes on.
    const auto [step, processing] = contentExporter().readState([](const ProcessStateData& job) { return std::pair(job.step, job.isProcessing()); });
    if (!processing)
        return {};
    switch (step) {
    case Step::deflickering:
        return TextLocalizer::localize("ExportContentDeflickeringHeadline");
    case Step::exporting:
        return TextLocalizer::localize("ExportContentExportingHeadline");
    // These steps have no headline of their own. Naming them instead of writing a default lets the
    // compiler warn when a new step is not handled.
    case Step::preparing:
    case Step::finalizing:
        break;
    }
    return {};
}

// Unlike the headline, this line has a text for each status handled here, so it also reports how
// the last run ended.
QString ExportSection::sublineText() const
{
    switch (contentExporter().readState([](const ProcessStateData& job) { return job.status; })) {
    case Status::configuring:
        return TextLocalizer::localize("ExportContentConfiguringSubline");
    case Status::processing:
        return TextLocalizer::localize("ExportContentProcessingSubline");
    case Status::completed:
        return TextLocalizer::localize("ExportContentCompletedSubline");
    case Status::cancelled:
        return TextLocalizer::localize("ExportContentCancelledSubline");
    case Status::failed:
        // The errors are examined inside readState(), and only the resulting text leaves it. A
        // refusal is put into the sentence shown; the reasons for other failures reach the log
        // through exportDidEnd().
        if (const auto refusal = contentExporter().readState(&settingsRefusal))
            return TextLocalizer::localize("ExportContentRefusedSubline", {*refusal});
        return TextLocalizer::localize("ExportContentFailedSubline");
    }
    return {};
}

// Asks the exporter and not the document, so a luminance reading under way does not block a start.
// It is the exact opposite of canCancelExport().
bool ExportSection::canExportVideo() const
{
    return !contentExporter().isProcessing();
}

bool ExportSection::canCancelExport() const
{
    return contentExporter().isProcessing();
}

// Looks at the settings held by the job, not at those in the form. A cancelled or failed run
// passes too if it had a destination; revealOutput() then does nothing when the job lists no
// files.
bool ExportSection::canShowInFinder() const
{
    return contentExporter().readState(
        [](const ProcessStateData& job) { return !job.isProcessing() && job.timelapseExport.destinationURL.has_value(); });
}

const ActionTable<ExportSection>& ExportSection::exportActions()
{
    using C = ExportSection;
    // A row holds the action's name, the method that carries it out and the check that permits it;
    // performing and validating share the table, so a control is enabled by the same rule that
    // lets its action run. exportVideo and exportAgain run the same method and differ in their
    // check. A new action needs a row here, a public method that forwards to the table, and a
    // control that sends it.
    static const ActionTable<C> table{{
        {Actions::launchWriting, &C::writeNow, &C::canChangeSettings},
        {Actions::exportVideo, &C::chooseThenWrite, &C::canExportVideo},
        {Actions::exportAgain, &C::chooseThenWrite, &C::canExportAgain},
        {Actions::cancelExport, &C::cancelRunningExport, &C::canCancelExport},
        {Actions::showInFinder, &C::revealOutput, &C::canShowInFinder},
        {Actions::changeContent, &C::writeContent, &C::canChangeSettings},
        {Actions::changeFilename, &C::writeFilename, &C::canChangeSettings},
        {Actions::changeDestination, &C::chooseDestinationFolder, &C::canChangeSettings},
        {Actions::changeTableType, &C::writeTableType, &C::canChangeSettings},
        {Actions::changeImageType, &C::writeImageType, &C::canChangeSettings},
        {Actions::changeVideoType, &C::writeVideoType, &C::canChangeSettings},
        {Actions::changeCodecType, &C::writeCodecType, &C::canChangeSettings},
        {Actions::changeResolution, &C::writeResolution, &C::canChangeSettings},
        {Actions::changeAspect, &C::writeAspect, &C::canChangeSettings},
        {Actions::changeBackground, &C::writeBackground, &C::canChangeSettings},
        {Actions::changeAuthor, &C::writeAuthor, &C::canChangeSettings},
        {Actions::changeTitle, &C::writeTitle, &C::canChangeSettings},
        {Actions::changeDescription, &C::writeDescription, &C::canChangeSettings},
    }, &C::validateContentItem};
    return table;
}

bool ExportSection::validateUserInterfaceItem(QObject* item) const
{
    return exportActions().validate(*this, item);
}

// The public methods below do no work themselves: each passes its own name to the table, so the
// row's check applies. A direct call of a private method, as chooseThenWrite() makes to
// writeNow(), goes past that check.
void ExportSection::launchWriting(QObject* sender) { exportActions().perform(*this, Actions::launchWriting, sender); }
void ExportSection::exportVideo(QObject* sender) { exportActions().perform(*this, Actions::exportVideo, sender); }
void ExportSection::cancelExport(QObject* sender) { exportActions().perform(*this, Actions::cancelExport, sender); }
void ExportSection::exportAgain(QObject* sender) { exportActions().perform(*this, Actions::exportAgain, sender); }
void ExportSection::showInFinder(QObject* sender) { exportActions().perform(*this, Actions::showInFinder, sender); }
void ExportSection::changeContent(QObject* sender) { exportActions().perform(*this, Actions::changeContent, sender); }
void ExportSection::changeFilename(QObject* sender) { exportActions().perform(*this, Actions::changeFilename, sender); }
void ExportSection::changeDestination(QObject* sender) { exportActions().perform(*this, Actions::changeDestination, sender); }
void ExportSection::changeTableType(QObject* sender) { exportActions().perform(*this, Actions::changeTableType, sender); }
void ExportSection::changeImageType(QObject* sender) { exportActions().perform(*this, Actions::changeImageType, sender); }
void ExportSection::changeVideoType(QObject* sender) { exportActions().perform(*this, Actions::changeVideoType, sender); }
void ExportSection::changeCodecType(QObject* sender) { exportActions().perform(*this, Actions::changeCodecType, sender); }
void ExportSection::changeResolution(QObject* sender) { exportActions().perform(*this, Actions::changeResolution, sender); }
void ExportSection::changeAspect(QObject* sender) { exportActions().perform(*this, Actions::changeAspect, sender); }
void ExportSection::changeBackground(QObject* sender) { exportActions().perform(*this, Actions::changeBackground, sender); }
void ExportSection::changeAuthor(QObject* sender) { exportActions().perform(*this, Actions::changeAuthor, sender); }
void ExportSection::changeTitle(QObject* sender) { exportActions().perform(*this, Actions::changeTitle, sender); }
void ExportSection::changeDescription(QObject* sender) { exportActions().perform(*this, Actions::changeDescription, sender); }

// Null until the view is loaded and placed in a window. The parent has to be tested because
// window() on a widget without a parent returns the widget itself, and a sheet would then be
// attached to the loose page.
QWidget* ExportSection::sectionWindow() const
{
    if (!isViewLoaded() || !shownView->parentWidget())
        return nullptr;
    return shownView->window();
}

// Calls the completion at once when the stored folder can still be written to, and otherwise asks
// in a sheet and calls it after the choice. The completion is not called when there is no window
// or when the user cancels.
void ExportSection::chooseDestination(std::function<void(const QUrl& folder)> completion)
{
    QWidget* window = sectionWindow();
    if (!window)
        return;
    const auto destination = timelapse().timelapseExport().destinationURL;
    // An empty completion skips this shortcut. That is how chooseDestinationFolder() gets the
    // panel even though a usable folder is already stored.
    if (destination && completion && isWritableFolder(*destination)) {
        completion(*destination);
        return;
    }
    auto* panel = new QFileDialog;
    panel->setObjectName(QStringLiteral("exportDestinationPanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setFileMode(QFileDialog::Directory);
    panel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    const QString prompt = TextLocalizer::localize("ExportContentChooseDestinationPrompt");
    panel->setWindowTitle(prompt);
    panel->setLabelText(QFileDialog::Accept, prompt);
    // Opens where the last export went; the callback below stores the chosen folder under the same
    // key.
    panel->setDirectoryUrl(DialogStartFolder::startFolder(SettingsKeys::standardDefaults()[SettingsKeys::lastExportDestinationURL()]));
    // The panel has no parent to destroy it, so closing it does.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet ends later, when the section or the panel may be gone; both pointers are tested
    // before anything is read through them. Any code but Accepted leaves the settings as they
    // were.
    platform::Sheet::begin(panel, window, [guarded = QPointer<ExportSection>(this), panel = QPointer<QFileDialog>(panel), completion](int code) {
        if (!guarded || !panel || panel->selectedUrls().isEmpty() || code != QDialog::Accepted)
            return;
        const QUrl folder = panel->selectedUrls().constFirst();
        // Read now rather than captured when the panel opened, so a change made to the settings in
        // the meantime is not overwritten.
        TimelapseExport exportSettings = guarded->timelapse().timelapseExport();
        exportSettings.destinationURL = folder;
        guarded->timelapse().setExport(exportSettings);
        SettingsKeys::standardDefaults().set(SettingsKeys::lastExportDestinationURL(), folder);
        // The zero timer runs the completion from the event loop, after this callback has
        // returned, so an export does not start while the sheet is still ending. With the section
        // as context the call is dropped if the section is destroyed first.
        if (completion)
            QTimer::singleShot(0, guarded, [completion, folder] { completion(folder); });
    });
}

// Both routes to an export end here: the launchWriting action and chooseThenWrite().
void ExportSection::writeNow(QObject*)
{
    QWidget* window = sectionWindow();
    // Editing has to end before the settings are read below, and a refusal by endEditing() stops
    // the start. The exporter is asked again because another run may have begun while the folder
    // panel was open.
    if (!window || !corvane::endEditing(*window) || !canExportVideo())
        return;
    document().invalidateRestorableState();
    documentWindowController().resetTouchBar();
    // launchExport() is given no settings, so they have to be in the time-lapse before it is
    // called. The same copy goes through both setExport() calls, so the second one carries the
    // rendering choice as well as the overwrite preference.
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.rendering = TimelapseExport::Rendering::gpu;
    timelapse().setExport(exportSettings);
    exportSettings.overridesFiles = SettingsKeys::standardDefaults()[SettingsKeys::prefersOverwriteFiles()];
    timelapse().setExport(exportSettings);
    timelapse().edition().saveRestorableData();
    // Nothing shows a review prompt on this system; the kit is asked all the same.
    quillory::ReleaseController::shared().updateManager().showReviewControl();
    contentExporter().launchExport([guarded = QPointer<ExportSection>(this)] {
        // A section that is gone counts as still processing: nothing is posted.
        if (guarded)
            guarded->exportDidEnd();
    });
}

// Sorts the outcomes: a failed run is logged, and a completed one may post a notification and play
// a sound. A cancelled run does neither.
void ExportSection::exportDidEnd()
{
    const Status status = contentExporter().readState([](const ProcessStateData& job) { return job.status; });
    // The section says that the export failed, and why when its settings were
    // refused; every reason goes to the application's log.
    if (status == Status::failed) {
        // noquote() stops QDebug from putting the text in quotation marks and escaping its special
        // characters.
        for (const QString& reason : contentExporter().readState([](const ProcessStateData& job) { return job.errorDescriptions(); }))
            qWarning().noquote() << "The export failed:" << reason;
    }
    QWidget* window = sectionWindow();
    // A section without a window counts as not being in front, so its completed export is
    // announced by a notification. The sound further down does not depend on the window.
    const bool windowIsMain = window && window->isActiveWindow();
    if (status == Status::completed && !windowIsMain)
        ExportCompletedNotification::post(document(), platform::UserNotificationCenter::current());
    // The sound theme's sound for a finished task, found and played on the
    // sound thread: the main thread never waits on the theme's files or the sound output.
    if (status == Status::completed && SettingsKeys::standardDefaults()[SettingsKeys::prefersPlaySoundEffect()])
        corvane::SystemSound::play(QStringLiteral("complete"));
}

// Serves both the first export and a repeated one. With a usable folder stored, the export starts
// within this call; otherwise it waits for the panel.
void ExportSection::chooseThenWrite(QObject*)
{
    if (QWidget* window = sectionWindow())
        corvane::forceEndEditing(*window);
    // Started here, not through `launchWriting`, whose validation refuses
    // while the document processes anything (a luminance reading, a
    // preview): only the exporter's own job stops the start.
    chooseDestination([guarded = QPointer<ExportSection>(this)](const QUrl&) {
        // The folder passed in can be ignored: it is either the destination already stored or the
        // one the panel's callback stored before calling here, and writeNow() reads the settings
        // afresh.
        if (guarded)
            guarded->writeNow(nullptr);
    });
}

void ExportSection::cancelRunningExport(QObject*)
{
    contentExporter().cancelExport();
}

void ExportSection::revealOutput(QObject*)
{
    // A press while the file manager is still asked, or while a sheet shows
    // (the alert saying where the export is, say), does nothing.
    if (isRevealing || platform::Sheet::attachedSheet(sectionWindow()))
        return;
    // The files come from the job, so a destination changed in the form after the run does not
    // redirect this. The list has to be tested before front() is taken and before the flag is set,
    // or an empty one would leave the flag on.
    const auto outputs = contentExporter().readState([](const ProcessStateData& job) { return job.contentsURLs(); });
    if (outputs.empty())
        return;
    // Set before the request, so that an answer given at once still clears it afterwards. The
    // callback resets it whether or not the files were shown, which lets the button work again.
    isRevealing = true;
    platform::FileViewer::shared().activateFileViewerSelectingURLs(QList<QUrl>(outputs.begin(), outputs.end()),
        [guarded = QPointer<ExportSection>(this), output = outputs.front()](bool shown) {
            if (!guarded)
                return;
            guarded->isRevealing = false;
            // When several files were written, the alert names the first of them.
            if (!shown)
                tellWhereTheExportIs(guarded->sectionWindow(), output);
        });
}

// Sets the pattern for the write methods: take a copy of the stored settings, change one member
// from its control, and hand the whole copy to the setter, so the other members pass through
// unchanged. With nothing selected, the content becomes video.
void ExportSection::writeContent(QObject*)
{
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.content = selectedCaseOr(shownView->contentPopUpButton(), TimelapseExport::Content(TimelapseExport::Content::video));
    timelapse().setExport(exportSettings);
}

// The text is stored as it stands, empty included; reloadInterface() shows an empty name and an
// unset one alike.
void ExportSection::writeFilename(QObject*)
{
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.filename = shownView->filenameTextField().text();
    timelapse().setExport(exportSettings);
}

// Ends editing first but opens the panel whatever endEditing() answers. The choice itself is
// stored by the panel's callback, so there is nothing left to do afterwards.
void ExportSection::chooseDestinationFolder(QObject*)
{
    if (QWidget* window = sectionWindow())
        corvane::endEditing(*window);
    chooseDestination({});
}

// Like the other encoding settings, this one belongs to the edition and goes back through
// setContentEncoding(), not setExport(). CSV is used when the pop-up shows no case.
void ExportSection::writeTableType(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.tableType = selectedCaseOr(shownView->tableTypePopUpButton(), ContentEncoding::TableType(ContentEncoding::TableType::csv));
    timelapse().setContentEncoding(encoding);
}

void ExportSection::writeImageType(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.imageType = selectedCaseOr(shownView->imageTypePopUpButton(), ContentEncoding::ImageType(ContentEncoding::ImageType::jpg));
    timelapse().setContentEncoding(encoding);
}

// Changes the container in the copy and leaves its codecType alone. The next reload lists the
// codecs of the container that is then stored. Falls back to MOV.
void ExportSection::writeVideoType(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.videoType = selectedCaseOr(shownView->videoTypePopUpButton(), ContentEncoding::VideoType(ContentEncoding::VideoType::mov));
    timelapse().setContentEncoding(encoding);
}

// The selection has to be read against the stored container's codecs, the list reloadInterface()
// put into the pop-up. Against the list of all codecs the same position could mean a different
// one. H.264 is used when none is selected, as after a change to a container without the stored
// codec.
void ExportSection::writeCodecType(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    const auto shown = corvane::selectedCase(shownView->codecTypePopUpButton(), encoding.videoType.supportedCodecs());
    encoding.codecType = shown.value_or(ContentEncoding::VideoCodec::h264);
    timelapse().setContentEncoding(encoding);
}

// Answers for the pop-up and for both size fields. A negative tag builds a custom size from the
// two fields, and a tag from 0 to 8 picks the preset at that index, so 2 gives the third. A tag of
// 9 or more leaves the resolution as it was, and without a tag nothing is stored.
void ExportSection::writeResolution(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    const auto tag = corvane::selectedTag(shownView->resolutionPopUpButton());
    if (!tag)
        return;
    if (*tag < 0) {
        encoding.resolution = Resolution::custom(shownView->resolutionWidthField().value(), shownView->resolutionHeightField().value());
    } else if (static_cast<std::size_t>(*tag) < resolutionPresets().size()) {
        encoding.resolution = Resolution(static_cast<Resolution::Case>(resolutionPresets()[static_cast<std::size_t>(*tag)]));
    }
    timelapse().setContentEncoding(encoding);
}

// Fill is the choice when the pop-up shows no case; for the background in the next method it is
// black.
void ExportSection::writeAspect(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.aspect = selectedCaseOr(shownView->aspectPopUpButton(), ContentEncoding::Aspect(ContentEncoding::Aspect::fill));
    timelapse().setContentEncoding(encoding);
}

void ExportSection::writeBackground(QObject*)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.background = selectedCaseOr(shownView->backgroundPopUpButton(), ContentEncoding::Background(ContentEncoding::Background::black));
    timelapse().setContentEncoding(encoding);
}

// The three metadata methods work on a copy of the edition's metadata, so changing the author
// keeps the title and the description. The text is stored as it stands, and an emptied field
// clears its entry.
void ExportSection::writeAuthor(QObject*)
{
    MetadataInfo metadata = timelapse().edition().metadataInfo;
    metadata.author = shownView->metadataAuthorTextField().text();
    timelapse().setMetadataInfo(metadata);
}

void ExportSection::writeTitle(QObject*)
{
    MetadataInfo metadata = timelapse().edition().metadataInfo;
    metadata.title = shownView->metadataTitleTextField().text();
    timelapse().setMetadataInfo(metadata);
}

void ExportSection::writeDescription(QObject*)
{
    MetadataInfo metadata = timelapse().edition().metadataInfo;
    metadata.description = shownView->metadataDescriptionTextField().text();
    timelapse().setMetadataInfo(metadata);
}

} // namespace vellora
