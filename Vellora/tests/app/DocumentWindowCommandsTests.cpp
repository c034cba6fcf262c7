#include "DocumentWindowFixture.h"

#include "Vellora/app/DocumentWindowActions.h"

#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QFileDialog>

using vellora::DocumentContentSection;
using vellora::DocumentWindowActions;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

using DocumentWindowCommandsTest = DocumentWindowFixture;

std::vector<QString> names(const vellora::Timelapse& timelapse)
{
    std::vector<QString> result;
    for (const auto& frame : timelapse.frames())
        result.push_back(frame.filename());
    return result;
}

std::vector<QString> framesNamed(std::initializer_list<int> indexes)
{
    std::vector<QString> result;
    for (int index : indexes)
        result.push_back(QStringLiteral("frame-%1").arg(index, 2, 10, QLatin1Char('0')));
    return result;
}

TEST_F(DocumentWindowCommandsTest, FrameRemovalsTakeTheRightFramesInOneUndoStep)
{
    const struct {
        const char* action;
        int frameCount;
        platform::IndexSet selection;
        std::vector<QString> kept;
    } cases[] = {
        {DocumentWindowActions::removeToSelectedFrames, 10, {2, 3, 4}, framesNamed({2, 3, 4, 5, 6, 7, 8, 9})},
        {DocumentWindowActions::removeFromSelectedFrames, 10, {2, 3, 4}, framesNamed({0, 1, 2, 3, 4})},
        {DocumentWindowActions::removeSelectedFrames, 10, {2, 3, 4}, framesNamed({0, 1, 5, 6, 7, 8, 9})},
        {DocumentWindowActions::reduceAmountOfFramesBy3, 10, {}, framesNamed({1, 2, 4, 5, 7, 8})},
        {DocumentWindowActions::reduceAmountOfFramesBy2, 5, {}, framesNamed({1, 3})},
        {DocumentWindowActions::reduceAmountOfFramesBy10, 1, {}, framesNamed({})},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.action);
        giveFrames(example.frameCount);
        timelapse().setSelection(example.selection);
        QCoreApplication::processEvents();
        timelapse().undoManager().removeAllActions();
        ASSERT_TRUE(platform::ActionRouter::sendAction(example.action, &controller(), nullptr));
        EXPECT_EQ(names(timelapse()), example.kept);
        timelapse().undoManager().undo();
        EXPECT_EQ(static_cast<int>(timelapse().frames().size()), example.frameCount) << "one undo step brings them back";
    }
}

TEST_F(DocumentWindowCommandsTest, EdgeSelectionsDisableTheStepsBeyondThem)
{
    giveFrames(5);
    const struct {
        platform::IndexSet selection;
        bool previous;
        bool next;
    } cases[] = {
        {{0}, false, true},
        {{4}, true, false},
        {{2}, true, true},
        {{}, false, false},
    };
    for (const auto& example : cases) {
        timelapse().setSelection(example.selection);
        EXPECT_EQ(controller().canSelectPreviousFrame(), example.previous);
        EXPECT_EQ(controller().canSelectNextFrame(), example.next);
        const auto before = timelapse().frames().size();
        controller().removeToSelectedFrames(nullptr);
        controller().removeFromSelectedFrames(nullptr);
        if (!example.previous && !example.next) {
            EXPECT_EQ(timelapse().frames().size(), before) << "a refused action does nothing";
        }
        giveFrames(5);
    }
}

TEST_F(DocumentWindowCommandsTest, DateSortsKeepFramesOfTheSameDateInTheirOrder)
{
    auto frames = makeFrames(4);
    const QDateTime same = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime earlier = same.addSecs(-60);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        QFile file(frames[index].url().toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(index == 3 ? earlier : same, QFileDevice::FileModificationTime));
    }
    std::vector<vellora::TimelapseFrame> reread;
    for (const auto& frame : frames)
        reread.emplace_back(frame.url());
    timelapse().setFrames(reread);
    controller().showSection(DocumentContentSection::frames);
    controller().sortFramesByModificationDate(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({3, 0, 1, 2}));
}

TEST_F(DocumentWindowCommandsTest, SortsByNameFollowNumbersAndReverseTurnsTheOrder)
{
    const auto frames = makeFrames(12);
    timelapse().setFrames({frames[10], frames[2], frames[11], frames[1]});
    controller().sortFramesByFilename(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({1, 2, 10, 11}));
    controller().reverseFramesOrder(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({11, 10, 2, 1}));
    controller().sortFramesByPath(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({1, 2, 10, 11}));
}

TEST_F(DocumentWindowCommandsTest, ImportingNamesTheExportAfterTheFirstFolderOnce)
{
    makeFrames(2, "Harbour");
    makeFrames(2, "Beach");
    const QUrl harbour = QUrl::fromLocalFile(QString::fromStdString((files.path() / "Harbour").string()));
    const QUrl beach = QUrl::fromLocalFile(QString::fromStdString((files.path() / "Beach").string()));

    controller().importChosenFolders({harbour, beach});
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    ASSERT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 4; }));

    controller().importChosenFolders({beach});
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    controller().importChosenFolders({});
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 6; }));
}

TEST_F(DocumentWindowCommandsTest, TheImportSheetIsAWindowModalFolderPanel)
{
    controller().showWindow();
    controller().importFrames(nullptr);
    auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(panel->filter().testFlag(QDir::Hidden));
    panel->reject();
    EXPECT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
    EXPECT_TRUE(timelapse().frames().empty());
}

TEST_F(DocumentWindowCommandsTest, SectionMovesWalkTheSectionsInOrderAndStopAtTheEnds)
{
    controller().showWindow();
    EXPECT_FALSE(controller().canGoToNextSection()) << "no frames, no moves";
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    EXPECT_FALSE(controller().canGoToPreviousSection());

    const DocumentContentSection order[] = {DocumentContentSection::transforms, DocumentContentSection::adjustments,
        DocumentContentSection::blending, DocumentContentSection::preview, DocumentContentSection::export_};
    for (const auto section : order) {
        ASSERT_TRUE(controller().canGoToNextSection());
        controller().goToNextSection(nullptr);
        ASSERT_TRUE(waitForContent(section));
    }
    EXPECT_FALSE(controller().canGoToNextSection());
    controller().goToPreviousSection(nullptr);
    EXPECT_TRUE(waitForContent(DocumentContentSection::preview));
}

TEST_F(DocumentWindowCommandsTest, ResetsUndoAndRedoFollowTheEditSettings)
{
    giveFrames(3);
    EXPECT_FALSE(controller().canResetTransform());
    auto transform = timelapse().imageTransform();
    transform.flip = vellora::ImageTransform::Flip::horizontal;
    timelapse().setImageTransform(transform);
    // Each main-loop turn is one undo step.
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller().canResetTransform());
    controller().resetTransform(nullptr);
    EXPECT_EQ(timelapse().imageTransform(), vellora::ImageTransform());
    EXPECT_FALSE(controller().canResetTransform());
    QCoreApplication::processEvents();

    ASSERT_TRUE(controller().canUndo());
    controller().undo(nullptr);
    EXPECT_EQ(timelapse().imageTransform().flip, vellora::ImageTransform::Flip::horizontal);
    ASSERT_TRUE(controller().canRedo());
    controller().redo(nullptr);
    EXPECT_EQ(timelapse().imageTransform().flip, vellora::ImageTransform::Flip::none);
}

TEST_F(DocumentWindowCommandsTest, MenuItemsAreValidatedByTheTableAndUnknownActionsAreDisabled)
{
    giveFrames(3);
    platform::RoutedAction known(QStringLiteral("Reduce"), DocumentWindowActions::reduceAmountOfFramesBy2);
    platform::RoutedAction unknown(QStringLiteral("Nothing"), "takeNothing");
    EXPECT_TRUE(controller().validateUserInterfaceItem(&known));
    EXPECT_FALSE(controller().validateUserInterfaceItem(&unknown));
    EXPECT_FALSE(controller().validateUserInterfaceItem(nullptr));
}

} // namespace
