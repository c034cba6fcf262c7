/*
 * Drives the export form through a document window and checks it against the time-lapse model in
 * both directions. A test prepares the model where it needs to, shows the section and then acts on
 * the pop-ups and fields. The model is read at once, while the form is polled with
 * processEventsUntil because its reload follows a model change. Controls are reached through
 * form(), which looks up the section on screen, so showExportSection() has to succeed first. The
 * busy case swaps in a subclass of the section instead of starting real work.
 */
#include "ExportSectionFixture.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/views/export/BigProgressIndicator.h"
#include "Vellora/model/Timelapse.h"

#include "Platform/appkit/RoutedAction.h"
#include "Platform/foundation/UndoManager.h"
#include "testing/WindowGrab.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <functional>

using namespace vellora;
using vellora_testing::choosePopUpItem;
using vellora_testing::ExportSectionFixture;
using vellora_testing::processEventsUntil;

namespace {

using Actions = DocumentWindowActions;

class ExportSectionTest : public ExportSectionFixture {};

// A section whose document the test declares busy (a preview or a reading running).
class BusyExportSection : public ExportSection {
public:
    using ExportSection::ExportSection;
    // Constant, so the section stays busy for the whole test and no real render has to be timed
    // against the checks.
    bool isProcessing() const override { return true; }
};

// Takes a table of controls through one cycle: a user change, one undo that must bring model and
// form back, and one redo that must restore both. The cases share one window and end with their
// change in place, so order matters: the codec is picked while the container is M4V.
TEST_F(ExportSectionTest, EveryControlRoundTripsThroughTheModelWithUndoAndRedo)
{
    ExportSection* section = showExportSection();
    ASSERT_NE(section, nullptr);
    // These helpers return closures rather than values, so that a case can read the model again
    // after the change, the undo and the redo. The accessor is copied into the closure, since the
    // helper's parameter is gone by the time the case runs.
    const auto exportField = [this](auto member) { return [this, member] { return member(timelapse().timelapseExport()); }; };
    const auto encodingField = [this](auto member) { return [this, member] { return member(timelapse().edition().contentEncoding); }; };
    const auto metadataField = [this](auto member) { return [this, member] { return member(timelapse().edition().metadataInfo); }; };
    const auto popUp = [](QComboBox& control) { return std::function<QString()>([&control] { return control.currentText(); }); };
    const auto field = [](QLineEdit& control) { return std::function<QString()>([&control] { return control.text(); }); };

    const struct {
        const char* what;
        // An ASSERT_TRUE inside these lambdas leaves just the lambda, so after a failed choice the
        // loop goes on to the checks of the same case.
        std::function<void()> userChange;
        std::function<QString()> model;
        // Model and form are compared in their own spelling: in the resolution case the model
        // holds preset_8K while the pop-up shows 8K - (7680 x 4320).
        QString expected;
        std::function<QString()> shown;
        QString shownAfter;
    } cases[] = {
        {"content", [&] { ASSERT_TRUE(choosePopUpItem(form().contentPopUpButton(), QStringLiteral("Image folder"))); },
            exportField([](const TimelapseExport& value) { return value.content.rawValue(); }), QStringLiteral("images"),
            popUp(form().contentPopUpButton()), QStringLiteral("Image folder")},
        {"image type", [&] { ASSERT_TRUE(choosePopUpItem(form().imageTypePopUpButton(), QStringLiteral("PNG"))); },
            encodingField([](const ContentEncoding& value) { return value.imageType.rawValue(); }), QStringLiteral("png"),
            popUp(form().imageTypePopUpButton()), QStringLiteral("PNG")},
        {"container", [&] { ASSERT_TRUE(choosePopUpItem(form().videoTypePopUpButton(), QStringLiteral("M4V"))); },
            encodingField([](const ContentEncoding& value) { return value.videoType.rawValue(); }), QStringLiteral("m4v"),
            popUp(form().videoTypePopUpButton()), QStringLiteral("M4V")},
        {"codec", [&] { ASSERT_TRUE(choosePopUpItem(form().codecTypePopUpButton(), QStringLiteral("JPEG"))); },
            encodingField([](const ContentEncoding& value) { return value.codecType.rawValue(); }), QStringLiteral("jpeg"),
            popUp(form().codecTypePopUpButton()), QStringLiteral("JPEG")},
        {"background", [&] { ASSERT_TRUE(choosePopUpItem(form().backgroundPopUpButton(), QStringLiteral("White"))); },
            encodingField([](const ContentEncoding& value) { return value.background.rawValue(); }), QStringLiteral("white"),
            popUp(form().backgroundPopUpButton()), QStringLiteral("White")},
        {"aspect", [&] { ASSERT_TRUE(choosePopUpItem(form().aspectPopUpButton(), QStringLiteral("Fit"))); },
            encodingField([](const ContentEncoding& value) { return value.aspect.rawValue(); }), QStringLiteral("fit"),
            popUp(form().aspectPopUpButton()), QStringLiteral("Fit")},
        {"resolution", [&] { ASSERT_TRUE(choosePopUpItem(form().resolutionPopUpButton(), QStringLiteral("8K - (7680 x 4320)"))); },
            encodingField([](const ContentEncoding& value) { return value.resolution.rawValue(); }), QStringLiteral("preset_8K"),
            popUp(form().resolutionPopUpButton()), QStringLiteral("8K - (7680 x 4320)")},
        {"file name", [&] { typeText(form().filenameTextField(), QStringLiteral("harbour at dawn")); },
            exportField([](const TimelapseExport& value) { return value.filename.value_or(QStringLiteral("<none>")); }), QStringLiteral("harbour at dawn"),
            field(form().filenameTextField()), QStringLiteral("harbour at dawn")},
        {"author", [&] { typeText(form().metadataAuthorTextField(), QStringLiteral("Ana")); },
            metadataField([](const MetadataInfo& value) { return value.author; }), QStringLiteral("Ana"),
            field(form().metadataAuthorTextField()), QStringLiteral("Ana")},
        {"title", [&] { typeText(form().metadataTitleTextField(), QStringLiteral("Tide")); },
            metadataField([](const MetadataInfo& value) { return value.title; }), QStringLiteral("Tide"),
            field(form().metadataTitleTextField()), QStringLiteral("Tide")},
        {"description", [&] { typeText(form().metadataDescriptionTextField(), QStringLiteral("One day of the harbour")); },
            metadataField([](const MetadataInfo& value) { return value.description; }), QStringLiteral("One day of the harbour"),
            field(form().metadataDescriptionTextField()), QStringLiteral("One day of the harbour")},
    };
    // The video options (container, codec, metadata) show while the content is video.
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        // The content is set before the state is recorded, so this extra change is older than the
        // case's own one and the single undo below does not touch it.
        if (QString::fromLatin1(example.what) == QStringLiteral("image type")) {
            ASSERT_TRUE(choosePopUpItem(form().contentPopUpButton(), QStringLiteral("Image folder")));
        }
        // The content case left Image folder behind, and the container, codec and metadata cases
        // need the video options. The choice made here holds until the end of the table.
        if (QString::fromLatin1(example.what) == QStringLiteral("container")) {
            ASSERT_TRUE(choosePopUpItem(form().contentPopUpButton(), QStringLiteral("Video")));
        }
        // Without this wait shownBefore could be read from a form that has not yet caught up with
        // the content change above.
        settle();
        const QString modelBefore = example.model();
        const QString shownBefore = example.shown();
        // Guards against an empty check: if the start value were already the expected one, the
        // change and the undo would prove nothing.
        ASSERT_NE(modelBefore, example.expected);

        example.userChange();
        EXPECT_EQ(example.model(), example.expected);
        EXPECT_TRUE(processEventsUntil([&] { return example.shown() == example.shownAfter; })) << example.shown().toStdString();

        // One undo has to take back the whole edit, so typing the fifteen characters of the file
        // name and pressing Return must count as a single step.
        timelapse().undoManager().undo();
        EXPECT_EQ(example.model(), modelBefore);
        EXPECT_TRUE(processEventsUntil([&] { return example.shown() == shownBefore; })) << example.shown().toStdString();

        timelapse().undoManager().redo();
        EXPECT_EQ(example.model(), example.expected);
        EXPECT_TRUE(processEventsUntil([&] { return example.shown() == example.shownAfter; })) << example.shown().toStdString();
    }
}

// Tells an empty name apart from no name: clearing the field must leave the optional set and
// holding an empty string, not reset it to nullopt.
TEST_F(ExportSectionTest, AnEmptyFileNameIsStoredAsAnEmptyName)
{
    ASSERT_NE(showExportSection(), nullptr);
    typeText(form().filenameTextField(), QStringLiteral("dawn"));
    typeText(form().filenameTextField(), QString());
    EXPECT_EQ(timelapse().timelapseExport().filename, std::optional<QString>(QString()));
}

TEST_F(ExportSectionTest, EachContentShowsOnlyItsOptionsAndNamesItsPlaceholder)
{
    ASSERT_NE(showExportSection(), nullptr);
    const struct {
        QString title;
        const char* grab;
        bool table, image, video;
        QString placeholder;
    } contents[] = {
        {QStringLiteral("Luminance table"), "export-form-tables", true, false, false, QStringLiteral("tables")},
        {QStringLiteral("Image folder"), "export-form-images", false, true, false, QStringLiteral("frames")},
        {QStringLiteral("Video"), "export-form-video", false, false, true, QStringLiteral("video")},
    };
    for (const auto& content : contents) {
        SCOPED_TRACE(content.grab);
        ASSERT_TRUE(choosePopUpItem(form().contentPopUpButton(), content.title));
        // The placeholder serves as the sign that the form has reloaded. The visibility checks
        // below read the form once without waiting, so they have to come after it.
        ASSERT_TRUE(processEventsUntil([&] { return form().filenameTextField().placeholderText() == content.placeholder; }));
        EXPECT_EQ(form().tableOptionsView().isVisible(), content.table);
        EXPECT_EQ(form().imageOptionsView().isVisible(), content.image);
        EXPECT_EQ(form().videoOptionsView().isVisible(), content.video);
        EXPECT_TRUE(form().exportVideoButton().isVisible());
        EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QString::fromLatin1(content.grab)).isEmpty());
    }
}

// Follows a codec that the new container does not offer. ProRes 422 HQ is one of nine entries for
// MOV; MP4 has four without it, so the pop-up must show no selection while the model keeps the
// codec until the user picks another one.
TEST_F(ExportSectionTest, AContainerWithoutTheChosenCodecShowsNoCodecAndKeepsTheModels)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.videoType = ContentEncoding::VideoType::mov;
    encoding.codecType = ContentEncoding::VideoCodec::proRes422HQ;
    timelapse().setContentEncoding(encoding);
    ASSERT_NE(showExportSection(), nullptr);
    EXPECT_EQ(form().codecTypePopUpButton().count(), 9);
    EXPECT_EQ(form().codecTypePopUpButton().currentText(), QStringLiteral("ProRes 422 HQ"));

    ASSERT_TRUE(choosePopUpItem(form().videoTypePopUpButton(), QStringLiteral("MP4")));
    ASSERT_TRUE(processEventsUntil([&] { return form().codecTypePopUpButton().count() == 4; }));
    // -1 is the QComboBox index for no current item. Selecting a substitute here would show a
    // codec the model does not hold.
    EXPECT_EQ(form().codecTypePopUpButton().currentIndex(), -1);
    EXPECT_EQ(timelapse().edition().contentEncoding.codecType, ContentEncoding::VideoCodec::proRes422HQ);

    ASSERT_TRUE(choosePopUpItem(form().codecTypePopUpButton(), QStringLiteral("H264")));
    EXPECT_EQ(timelapse().edition().contentEncoding.codecType, ContentEncoding::VideoCodec::h264);
}

// Follows the size fields through presets, custom sizes and typed limits. The steps depend on
// their order: choosing Custom size takes over the size the form held just before, first 1000 x
// 1000 and then, after the 1080p preset, 1920 x 1080.
TEST_F(ExportSectionTest, ACustomSizeStartsFromTheSizeShownBeforeAndStaysWithinTheLimits)
{
    // Whatever size an earlier export left as the last used one.
    timelapse().setContentEncoding(ContentEncoding{});
    ASSERT_NE(showExportSection(), nullptr);
    const auto resolution = [this] { return timelapse().edition().contentEncoding.resolution; };
    const QString custom = QStringLiteral("Custom size");
    EXPECT_FALSE(form().resolutionSizeView().isVisible());
    EXPECT_EQ(form().resolutionWidthField().value(), 1000) << "without a size the hidden fields show 1000 x 1000";

    ASSERT_TRUE(choosePopUpItem(form().resolutionPopUpButton(), custom));
    EXPECT_EQ(resolution(), ContentEncoding::Resolution::custom(1000, 1000));

    ASSERT_TRUE(choosePopUpItem(form().resolutionPopUpButton(), QStringLiteral("1080p - (1920 x 1080)")));
    // Waits for 1920 to arrive in the hidden width field, so that the next choice of Custom size
    // is made from a form that has taken up the preset.
    ASSERT_TRUE(processEventsUntil([&] { return !form().resolutionSizeView().isVisible() && form().resolutionWidthField().value() == 1920; }));
    EXPECT_EQ(form().resolutionHeightField().value(), 1080);
    ASSERT_TRUE(choosePopUpItem(form().resolutionPopUpButton(), custom));
    EXPECT_EQ(resolution(), ContentEncoding::Resolution::custom(1920, 1080));
    ASSERT_TRUE(processEventsUntil([&] { return form().resolutionSizeView().isVisible() && form().resolutionWidthField().isEnabled(); }));

    // Odd sides stay as typed; a digit that would take a side beyond what an
    // output may have is refused, and a side below one goes back to the last.
    const struct {
        QSpinBox* field;
        QString typed;
        // The full size is given because the rows build on one another: the width 1001 from the
        // first row is still expected in the last. In the third row 9999 is accepted, the fifth
        // digit is refused, and Return stores 9999.
        ContentEncoding::Resolution expected;
    } sizes[] = {
        {&form().resolutionWidthField(), QStringLiteral("1001"), ContentEncoding::Resolution::custom(1001, 1080)},
        {&form().resolutionHeightField(), QStringLiteral("16384"), ContentEncoding::Resolution::custom(1001, 16384)},
        {&form().resolutionHeightField(), QStringLiteral("99999"), ContentEncoding::Resolution::custom(1001, 9999)},
        {&form().resolutionWidthField(), QStringLiteral("0"), ContentEncoding::Resolution::custom(1001, 9999)},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.typed.toStdString());
        typeNumber(*size.field, size.typed);
        EXPECT_EQ(resolution(), size.expected);
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-form-custom-size")).isEmpty());
}

// Checks the fallback of the pop-up actions: with no item selected, an action writes the default
// of its setting. The model first gets a different value for all six settings, for example PNG
// where jpg is the default, so that the write can be seen.
TEST_F(ExportSectionTest, APopUpWithoutSelectionWritesTheDefaultCase)
{
    ContentEncoding encoding = timelapse().edition().contentEncoding;
    encoding.imageType = ContentEncoding::ImageType::png;
    encoding.videoType = ContentEncoding::VideoType::mp4;
    encoding.codecType = ContentEncoding::VideoCodec::hevc;
    encoding.aspect = ContentEncoding::Aspect::fit;
    encoding.background = ContentEncoding::Background::white;
    timelapse().setContentEncoding(encoding);
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.content = TimelapseExport::Content::images;
    timelapse().setExport(exportSettings);
    ExportSection* section = showExportSection();
    ASSERT_NE(section, nullptr);

    const auto encodingNow = [this] { return timelapse().edition().contentEncoding; };
    const struct {
        QComboBox* popUp;
        const char* action;
        std::function<bool()> wroteDefault;
    } popUps[] = {
        {&form().contentPopUpButton(), Actions::changeContent, [&] { return timelapse().timelapseExport().content == TimelapseExport::Content::video; }},
        {&form().imageTypePopUpButton(), Actions::changeImageType, [&] { return encodingNow().imageType == ContentEncoding::ImageType::jpg; }},
        {&form().videoTypePopUpButton(), Actions::changeVideoType, [&] { return encodingNow().videoType == ContentEncoding::VideoType::mov; }},
        {&form().codecTypePopUpButton(), Actions::changeCodecType, [&] { return encodingNow().codecType == ContentEncoding::VideoCodec::h264; }},
        {&form().aspectPopUpButton(), Actions::changeAspect, [&] { return encodingNow().aspect == ContentEncoding::Aspect::fill; }},
        {&form().backgroundPopUpButton(), Actions::changeBackground, [&] { return encodingNow().background == ContentEncoding::Background::black; }},
    };
    for (const auto& example : popUps) {
        SCOPED_TRACE(example.action);
        EXPECT_FALSE(example.wroteDefault());
        example.popUp->setCurrentIndex(-1);
        // Calls the action by name with the pop-up as its sender. The section lives in the test's
        // thread, so the call is direct and its effect can be checked on the next line. A name
        // that matched no method would leave the value as it was and fail there.
        QMetaObject::invokeMethod(section, example.action, Q_ARG(QObject*, example.popUp));
        EXPECT_TRUE(example.wroteDefault());
    }
}

// Checks both layers that hold back editing while the document is processing: the controls are
// disabled and the editing actions fail validation. Starting an export is the exception and stays
// available.
TEST_F(ExportSectionTest, WhileTheDocumentIsBusyTheFormIsDisabledButExportStaysAvailable)
{
    ASSERT_NE(showExportSection(), nullptr);
    auto busy = std::make_unique<BusyExportSection>(controller());
    // Kept because the unique_ptr is moved into the controller on the next line and is null
    // afterwards.
    BusyExportSection* section = busy.get();
    controller().showContentViewController(std::move(busy));
    ASSERT_TRUE(processEventsUntil([&] { return content() == section && section->isOnScreen(); }));
    // Makes the section look at its state again, so that the control states checked below rest on
    // the overridden isProcessing().
    section->stateDidChange();
    ExportView& view = *section->exportView();

    const QWidget* controls[] = {&view.contentPopUpButton(), &view.filenameTextField(), &view.destinationButton(), &view.tableTypePopUpButton(),
        &view.imageTypePopUpButton(), &view.videoTypePopUpButton(), &view.codecTypePopUpButton(), &view.backgroundPopUpButton(),
        &view.aspectPopUpButton(), &view.resolutionPopUpButton(), &view.resolutionWidthField(), &view.resolutionHeightField(),
        &view.metadataAuthorTextField(), &view.metadataTitleTextField(), &view.metadataDescriptionTextField()};
    for (const QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    const auto enabled = [&](const char* action) {
        platform::RoutedAction item(QString(), action);
        return section->validateUserInterfaceItem(&item);
    };
    for (const char* action : {Actions::changeContent, Actions::changeFilename, Actions::changeDestination, Actions::changeTableType,
             Actions::changeImageType, Actions::changeVideoType, Actions::changeCodecType, Actions::changeResolution, Actions::changeAspect,
             Actions::changeBackground, Actions::changeAuthor, Actions::changeTitle, Actions::changeDescription, Actions::launchWriting})
        EXPECT_FALSE(enabled(action)) << action;
    EXPECT_TRUE(enabled(Actions::exportVideo)) << "the exporter itself is idle";

    const auto before = timelapse().timelapseExport();
    // setCurrentIndex works on a disabled combo box, and the direct call below does not pass
    // through the control, so the action itself has to refuse the change.
    view.contentPopUpButton().setCurrentIndex(0);
    section->changeContent(&view.contentPopUpButton());
    EXPECT_EQ(timelapse().timelapseExport(), before) << "a refused action writes nothing";
}

// Describes the form at rest: one button, no headline, zero progress and a prompt as the subline.
// At the end it gives the model a destination to see the label follow.
TEST_F(ExportSectionTest, BeforeAnyRunOnlyExportShowsWithTheConfiguringStatus)
{
    ExportSection* section = showExportSection();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(form().exportVideoButton().isVisible());
    EXPECT_FALSE(form().cancelExportButton().isVisible());
    EXPECT_FALSE(form().exportAgainButton().isVisible());
    EXPECT_FALSE(form().showInFinderButton().isVisible());
    EXPECT_FALSE(form().headlineTextField().isVisible()) << "no step yet";
    EXPECT_EQ(form().sublineTextField().text(), QStringLiteral("Choose the format, then export."));
    EXPECT_EQ(form().progressTextField().text(), QStringLiteral("0%"));
    EXPECT_EQ(form().destinationTextField().text(), QStringLiteral("No folder chosen"));
    EXPECT_DOUBLE_EQ(form().bigProgressIndicator().progressValue(), 0);

    TimelapseExport exportSettings = timelapse().timelapseExport();
    // A folder below the home folder is shown with a tilde: the home path followed by /Movies
    // becomes ~/Movies. The test does not create the folder.
    exportSettings.destinationURL = QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Movies"));
    timelapse().setExport(exportSettings);
    EXPECT_TRUE(processEventsUntil([&] { return form().destinationTextField().text() == QStringLiteral("~/Movies"); }));
}

} // namespace
