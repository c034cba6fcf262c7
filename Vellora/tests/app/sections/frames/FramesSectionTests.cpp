/*
 * Drives a document window's frames section through real widgets, with JPEG files written for each
 * test, and checks the list, the grid, the preview, selection, drags, menus and accessibility. A
 * test writes frames, has the fixture show them and wait until the player is idle, then selects,
 * clicks or drops and reads back the timelapse, the labels or drawn pixels. Loading and thumbnails
 * finish later on the event loop, so results are polled with a time limit. The grid preference and
 * the thumbnail queue are shared by the whole process, so the preference is set before a window
 * appears and removed afterwards.
 */
#include "../../DocumentWindowFixture.h"
#include "FrameImageFiles.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/sections/frames/DraggedFrames.h"
#include "Vellora/app/sections/frames/FramesGridView.h"
#include "Vellora/app/sections/frames/FramesGridViewController.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesListViewController.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/sections/frames/FramesView.h"
#include "Vellora/app/sections/welcome/WelcomeView.h"
#include "Vellora/app/views/frames/FrameGridItemDelegate.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"
#include "Vellora/app/views/frames/RightClickTableView.h"
#include "Vellora/model/SettingsKeys.h"

#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/foundation/NotificationCenter.h"
#include "testing/AccessibleShowMenu.h"
#include "testing/WindowGrab.h"

#include <QtCore/QMimeData>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

using vellora::DocumentContentSection;
using vellora::FramesGridViewController;
using vellora::FramesListViewController;
using vellora::FramesSection;
using vellora::FrameThumbnailQueue;
using vellora::SettingsKeys;
using vellora_testing::processEventsUntil;

namespace {

// Solid colours let a test tell from one sampled pixel which frame a picture came from. Indexes
// wrap round the eight entries, so frame 9 has the colour of entry 1.
const QColor palette[] = {QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 80, 220), QColor(230, 200, 30), QColor(200, 60, 200),
    QColor(30, 200, 210), QColor(240, 140, 20), QColor(120, 120, 120)};

class FramesSectionTest : public vellora_testing::DocumentWindowFixture {
protected:
    // Chooses the list before a window is shown, so a test that wants the grid must call
    // setGrid(true) before showFrames.
    void SetUp() override { setGrid(false); }
    // The preference lives in the user defaults and outlives the fixture, so it is removed here or
    // it would decide the display of later tests.
    void TearDown() override { platform::UserDefaults::standard().removeObjectForKey(SettingsKeys::prefersDisplaysFramesAsGrid().name()); }

    static void setGrid(bool grid) { SettingsKeys::standardDefaults().set(SettingsKeys::prefersDisplaysFramesAsGrid(), grid); }

    // JPEG frames of distinct colours, 640 x 480 unless said.
    std::vector<vellora::TimelapseFrame> jpegFrames(int count, QSize size = QSize(640, 480))
    {
        // Numbering from 100 keeps the names at three digits, so name order equals index order for
        // up to 900 frames. A second call in one test uses the same paths again, so two documents
        // filled this way refer to the same files.
        std::vector<vellora::TimelapseFrame> made;
        for (int index = 0; index < count; ++index) {
            const auto url = vellora_testing::writeFile(files, "shots/shot-" + std::to_string(100 + index) + ".jpg",
                vellora_testing::solidJpeg(size, palette[index % std::size(palette)]));
            made.emplace_back(url);
        }
        return made;
    }

    // Brings the window to a settled state and returns its content, which the window keeps. The
    // checks are EXPECT because gtest's ASSERT macros need a function that returns void. Call
    // setGrid and write the files first; select only after it returns.
    FramesSection& showFrames(const std::vector<vellora::TimelapseFrame>& frames)
    {
        controller().window()->resize(1100, 680);
        controller().showWindow();
        timelapse().setFrames(frames);
        EXPECT_TRUE(waitForContent(DocumentContentSection::frames));
        auto* shown = qobject_cast<FramesSection*>(content());
        EXPECT_TRUE(processEventsUntil([&] { return shown->framesView()->isVisible(); }));
        // The welcome section fades out.
        EXPECT_TRUE(processEventsUntil([&] {
            const auto welcome = controller().window()->findChildren<vellora::WelcomeView*>();
            return std::none_of(welcome.begin(), welcome.end(), [](QWidget* view) { return view->isVisible(); });
        }));
        // The window moves the selection to the player's frame when the player
        // reports; the player settles before the test selects.
        EXPECT_TRUE(processEventsUntil([&] { return !shown->isBusy(); }, 20000));
        // One more turn of the event loop delivers what was queued as the player became idle, so
        // that it cannot arrive after the test's first selection.
        QCoreApplication::processEvents();
        return *shown;
    }

    // This also holds when no load has begun. A test that needs a particular frame therefore waits
    // for loadedFrameItem or the resolution text as well.
    static bool previewSettles(FramesSection& section)
    {
        return processEventsUntil([&] { return !section.isLoadingFrameItem(); }, 20000);
    }

    // A failed thumbnail counts as settled, otherwise a deliberately broken file would use up the
    // whole time limit. States are looked up by URL in the shared queue.
    static bool thumbnailsSettle(const std::vector<vellora::TimelapseFrame>& frames)
    {
        return processEventsUntil([&] {
            return std::all_of(frames.begin(), frames.end(), [](const auto& frame) {
                const auto state = FrameThumbnailQueue::shared().state(frame.url());
                return state == FrameThumbnailQueue::State::loaded || state == FrameThumbnailQueue::State::failed;
            });
        }, 30000);
    }

    // Selects the frame as the player's position too: the window moves the
    // selection to the player's frame when the player reports.
    void selectFrame(int row)
    {
        // The current request is read, given a new index and written back, so its other settings
        // stay as they were. The player is moved before the selection, so a report that comes
        // later names the row just selected.
        auto request = document->framePlayerQueue().request();
        request.index = row;
        document->framePlayerQueue().update(request);
        timelapse().selectFrames(platform::IndexSet(row));
    }

    // The label reads "-" when there is no size to show, as with an unreadable file or no frames
    // at all.
    static QString resolution(FramesSection& section) { return section.framesView()->resolutionTextField()->text(); }

    // Delivers a whole drop of `data` at `position` of the view, as a drag ending there does.
    static bool drop(QAbstractItemView* view, QMimeData* data, QPoint position)
    {
        // Enter, move and drop are sent straight to the viewport, which is where an item view
        // receives drag events, so no real drag loop runs. sendEvent returns after the handler, so
        // the model has already changed when this returns. The caller keeps ownership of the data.
        QDragEnterEvent enter(position, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(position, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        // A refused move ends the drag, as Qt delivers no drop where the last move was not
        // accepted.
        if (!move.isAccepted())
            return false;
        QDropEvent dropped(QPointF(position), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &dropped);
        return dropped.isAccepted();
    }

    // The order of the timelapse as file names without their extension: shots/shot-100.jpg gives
    // "shot-100".
    QStringList names()
    {
        QStringList result;
        for (const auto& frame : timelapse().frames())
            result.append(frame.filename());
        return result;
    }
};

TEST_F(FramesSectionTest, TheListShowsTheFramesAndTheirPreviewAndIsGrabbed)
{
    const auto frames = jpegFrames(12);
    auto& section = showFrames(frames);
    auto* list = dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController());
    ASSERT_TRUE(list);
    selectFrame(2);
    // Both conditions are needed: the right frame must be the loaded one and no load may be
    // running, or the image read next could be missing or belong to another frame.
    ASSERT_TRUE(processEventsUntil([&] { return section.loadedFrameItem() == frames[2] && !section.isLoadingFrameItem(); }, 20000));
    const QImage preview = *section.framesView()->frameSetView()->image();
    // The third colour has blue 220, so 210 to 230 passes. The margin allows for JPEG's lossy
    // coding, and the centre stays clear of scaling effects at the edges.
    EXPECT_NEAR(preview.pixelColor(preview.width() / 2, preview.height() / 2).blue(), palette[2].blue(), 10);
    EXPECT_EQ(resolution(section), QStringLiteral("640 x 480"));
    EXPECT_EQ(section.framesView()->frameCountTextField()->text(), QStringLiteral("12"));
    EXPECT_EQ(list->model().rowCount(), 12);
    EXPECT_EQ(list->shownSelection(), platform::IndexSet({2}));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("frames-list")).isEmpty());
}

TEST_F(FramesSectionTest, TheGridShowsRealThumbnailsFiveToARowAndIsGrabbed)
{
    setGrid(true);
    const auto frames = jpegFrames(14);
    auto& section = showFrames(frames);
    auto* grid = dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController());
    ASSERT_TRUE(grid);
    // The player is put on row 1 before the selection grows to rows 1 and 2. The preview is then
    // expected to show frame 1, the first of the two.
    selectFrame(1);
    timelapse().selectFrames({1, 2});
    ASSERT_TRUE(thumbnailsSettle(frames));
    ASSERT_TRUE(processEventsUntil([&] { return section.loadedFrameItem() == frames[1] && !section.isLoadingFrameItem(); }, 20000));

    vellora::FramesGridView* view = grid->framesCollectionView();
    const double width = view->contentWidth();
    const QSizeF item = FramesGridViewController::itemSize(width, false);
    // For a content width of 1008 the item is (1008 - 8) / 5 - 0.1 = 199.9 wide and 199.9 * 0.75 +
    // 14 = 163.925 high. With true as the second argument the width is 1000 / 5.5, about 181.8.
    // Five items of the first kind together stay half a unit below the width less 8.
    EXPECT_NEAR(item.width(), (width - 8) / 5 - 0.1, 1e-9);
    EXPECT_NEAR(item.height(), item.width() * 0.75 + 14, 1e-9);
    EXPECT_NEAR(FramesGridViewController::itemSize(width, true).width(), (width - 8) / 5.5, 1e-9);
    // Items in one visual row share a top edge, so comparing tops shows where the grid wraps
    // without relying on exact positions.
    const auto top = [&](int row) { return view->visualRect(grid->model().index(row, 0)).top(); };
    EXPECT_EQ(top(4), top(0)) << "five in the first row";
    EXPECT_GT(top(5), top(4)) << "the sixth starts the second";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("frames-grid")).isEmpty());
}

TEST_F(FramesSectionTest, AGridItemWhoseThumbnailFailsSaysWhyInItsTooltip)
{
    setGrid(true);
    auto frames = jpegFrames(2);
    // Cut before its first scan: the decoder runs out of data in the header.
    const QByteArray whole = vellora_testing::solidJpeg(QSize(640, 480), palette[3]);
    frames.emplace_back(vellora_testing::writeFile(files, "shots/shot-cut.jpg", whole.left(whole.indexOf("\xff\xda"))));
    auto& section = showFrames(frames);
    auto* grid = dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController());
    ASSERT_TRUE(grid);
    ASSERT_TRUE(thumbnailsSettle(frames));
    // The tooltip of row 2 carries a reason only once decoding has failed, so the state is checked
    // before any hovering.
    ASSERT_EQ(FrameThumbnailQueue::shared().state(frames[2].url()), FrameThumbnailQueue::State::failed);

    vellora::FramesGridView* view = grid->framesCollectionView();
    // The tooltip event is sent directly, so no hover delay has to pass and the text can be read
    // as soon as sendEvent returns. The view finds the item from the local point; the global one
    // is for placing the tip.
    const auto hoveredTooltip = [&](int row) {
        QToolTip::hideText();
        const QPoint at = view->visualRect(grid->model().index(row, 0)).center();
        QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &hover);
        return QToolTip::text();
    };
    EXPECT_EQ(hoveredTooltip(0), frames[0].url().toLocalFile());
    // A failed item keeps its path and adds a colon and the decoder's message. The whole text is
    // compared, so a change in the decoder's wording shows up here.
    EXPECT_EQ(hoveredTooltip(2), frames[2].url().toLocalFile() + QStringLiteral(": Premature end of input file"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("frames-grid-failed-thumbnail")).isEmpty());
    // The tip is a window of its own and would otherwise stay up into the next test.
    QToolTip::hideText();
}

TEST_F(FramesSectionTest, TheSwitchFlipsThePreferenceAndEveryWindowFollows)
{
    auto& section = showFrames(jpegFrames(3));
    // A second document with its own window, in the same process and under the same preference.
    // Being local, it is destroyed before the fixture takes down its own document.
    vellora::Document other;
    other.makeWindowControllers();
    other.documentWindowController().showWindow();
    other.timelapse().setFrames(jpegFrames(2));
    // The content controller may still be null or belong to another section, so the pointer is
    // tested before its section is read.
    ASSERT_TRUE(processEventsUntil([&] {
        return other.documentWindowController().documentContentViewController()
            && other.documentWindowController().documentContentViewController()->contentSection() == DocumentContentSection::frames;
    }));
    auto& otherSection = *qobject_cast<FramesSection*>(other.documentWindowController().documentContentViewController());
    // Asking for the view now makes sure it exists before the click. This test is about a display
    // that has to be exchanged; the next one covers a view made after the switch.
    otherSection.view();

    auto* switchButton = controller().window()->findChild<QAbstractButton*>(QStringLiteral("frames.displaysAsGrid"));
    ASSERT_TRUE(switchButton);
    EXPECT_TRUE(switchButton->isEnabled());
    QTest::mouseClick(switchButton, Qt::LeftButton);
    // Nothing runs the event loop between the click and these checks, so the preference and the
    // displays of both windows must change within the click itself.
    EXPECT_TRUE(SettingsKeys::standardDefaults()[SettingsKeys::prefersDisplaysFramesAsGrid()]);
    EXPECT_TRUE(dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController()));
    EXPECT_TRUE(dynamic_cast<FramesGridViewController*>(&otherSection.framesDisplayViewController()));

    // Twice quickly, the second click while the first still fades: each
    // click flips the preference and the display matches the last value.
    QTest::mouseClick(switchButton, Qt::LeftButton);
    EXPECT_FALSE(SettingsKeys::standardDefaults()[SettingsKeys::prefersDisplaysFramesAsGrid()]);
    EXPECT_TRUE(dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController()));
    QTest::mouseClick(switchButton, Qt::LeftButton);
    EXPECT_TRUE(SettingsKeys::standardDefaults()[SettingsKeys::prefersDisplaysFramesAsGrid()]);
    EXPECT_TRUE(dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController()));
    // While a display fades out, its item view is still a child of the container. One remaining
    // item view means that both fades have ended and only the current display is left.
    ASSERT_TRUE(processEventsUntil([&] { return section.framesView()->contentContainerView()->findChildren<QAbstractItemView*>().size() == 1; }));
    EXPECT_TRUE(section.framesDisplayViewController().view()->isVisible());
}

// Another window's frames section is made on one turn of the main loop and
// its view on the next: a switch in between is taken when the view is made.
TEST_F(FramesSectionTest, ASwitchWhileAnotherWindowsSectionIsBeingMadeIsTakenByItsView)
{
    showFrames(jpegFrames(3));
    vellora::Document other;
    other.makeWindowControllers();
    other.documentWindowController().showWindow();
    other.timelapse().setFrames(jpegFrames(2));

    auto* switchButton = controller().window()->findChild<QAbstractButton*>(QStringLiteral("frames.displaysAsGrid"));
    ASSERT_TRUE(switchButton);
    // No events are processed between setFrames and this click, so the preference flips before the
    // other window's section has its view.
    QTest::mouseClick(switchButton, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        auto* shown = qobject_cast<FramesSection*>(other.documentWindowController().documentContentViewController());
        // qobject_cast gives null both for missing content and for another kind of section, so the
        // wait simply goes on through either.
        return shown && shown->isOnScreen();
    }));
    auto& otherSection = *qobject_cast<FramesSection*>(other.documentWindowController().documentContentViewController());
    EXPECT_TRUE(dynamic_cast<FramesGridViewController*>(&otherSection.framesDisplayViewController()));
    ASSERT_TRUE(processEventsUntil([&] { return otherSection.framesDisplayViewController().view()->isVisible(); }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(other.documentWindowController().window(), QStringLiteral("frames-grid-switched-while-made"))
            .isEmpty());
}

TEST_F(FramesSectionTest, OnlyTheLastOfQuickSelectionsIsPreviewed)
{
    std::vector<vellora::TimelapseFrame> frames;
    // Each file has its own width, 600 for frame 0 up to 690 for frame 9, so the resolution text
    // alone tells which frame's load reached the sidebar.
    for (int index = 0; index < 10; ++index)
        frames.emplace_back(vellora_testing::writeFile(files, "sizes/frame-" + std::to_string(index) + ".jpg",
            vellora_testing::solidJpeg(QSize(600 + 10 * index, 400), palette[index % std::size(palette)])));
    auto& section = showFrames(frames);
    // The player is placed on the frame that will be selected last, so its reports cannot pull the
    // selection to another row while the test waits.
    selectFrame(9);
    QStringList shown;
    for (int index = 1; index < 10; ++index) {
        timelapse().selectFrames(platform::IndexSet(index));
        // Called directly so that every selection is taken up at once. Left to the event loop, the
        // nine changes could be handled as one and no load would be overtaken by the next.
        section.stateDidChange();
        shown.append(resolution(section));
    }
    timelapse().selectFrames({9});
    // The condition also records: on each poll a changed text is added to the history. The loop
    // above has already filled the list, so last() is valid.
    ASSERT_TRUE(processEventsUntil([&] {
        if (shown.last() != resolution(section))
            shown.append(resolution(section));
        return !section.isLoadingFrameItem() && resolution(section) == QStringLiteral("690 x 400");
    }, 20000));
    // 600 x 400 is allowed because frame 0 was on show before the selections began. A width from
    // 610 to 680 would mean that an overtaken load still published its result, and "-" that the
    // label was cleared between frames.
    for (const QString& text : shown)
        EXPECT_TRUE(text == QStringLiteral("600 x 400") || text == QStringLiteral("690 x 400")) << text.toStdString() << " is stale";
    const QImage image = *section.framesView()->frameSetView()->image();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // Frame 9 wraps to entry 9 % 8 = 1, so red is expected near 40 and green near 200.
    EXPECT_NEAR(centre.red(), palette[9 % std::size(palette)].red(), 10);
    EXPECT_NEAR(centre.green(), palette[9 % std::size(palette)].green(), 10);
}

TEST_F(FramesSectionTest, ThePreviewReadsSizeAndPictureApart)
{
    // The pixels are written as 6000 x 4000, while the section is expected to report 4000 x 6000,
    // the size after turning.
    const auto turned = vellora_testing::writeFile(files, "odd/turned.jpg", vellora_testing::solidJpeg(QSize(6000, 4000), Qt::darkCyan, 6));
    const auto notAnImage = vellora_testing::writeFile(files, "odd/notes.jpg", QByteArray("these are words, not pixels"));
    const QByteArray whole = vellora_testing::solidJpeg(QSize(800, 600), Qt::darkRed);
    // The first third of the bytes still includes the header with the size, but not all of the
    // picture data.
    const auto truncated = vellora_testing::writeFile(files, "odd/cut.jpg", whole.left(whole.size() / 3));
    auto& section = showFrames({vellora::TimelapseFrame(turned), vellora::TimelapseFrame(notAnImage), vellora::TimelapseFrame(truncated)});

    // The three rows cover size and picture, neither, and size without picture. The last shows
    // that a failed decode must not take away a size that was already read.
    const struct {
        int row;
        QString resolution;
        bool hasImage;
    } cases[] = {
        {0, QStringLiteral("4000 x 6000"), true},
        {1, QStringLiteral("-"), false},
        {2, QStringLiteral("800 x 600"), false},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.row);
        selectFrame(example.row);
        // Waiting for the end of loading alone could pass before the new load starts. The expected
        // text differs from that of the row before, so a leftover label cannot satisfy the wait.
        ASSERT_TRUE(processEventsUntil([&] { return !section.isLoadingFrameItem() && resolution(section) == example.resolution; }, 20000))
            << resolution(section).toStdString() << " loading " << section.isLoadingFrameItem() << " selection " << timelapse().selection().count();
        const auto& image = section.framesView()->frameSetView()->image();
        EXPECT_EQ(image.has_value(), example.hasImage);
        // A failed EXPECT does not stop the test, so the image is tested again before it is
        // dereferenced.
        if (image && example.hasImage) {
            EXPECT_LT(image->width(), image->height()) << "turned upright";
            // The preview is a reduced copy: 4000 x 6000 fitted to a long side of 700 is about 467
            // x 700.
            EXPECT_LE(std::max(image->width(), image->height()), 700);
        }
    }
}

TEST_F(FramesSectionTest, RemovingEveryFrameClearsTheSidebar)
{
    setGrid(true);
    auto& section = showFrames(jpegFrames(3));
    // A preview must have been loaded first, otherwise finding no image at the end would prove
    // nothing about clearing.
    ASSERT_TRUE(previewSettles(section));
    timelapse().selectAllFrames();
    // The key goes to the item view itself, so this covers the display's own handling of Backspace
    // and not a menu command.
    section.framesDisplayViewController().itemView()->setFocus();
    QTest::keyClick(section.framesDisplayViewController().itemView(), Qt::Key_Backspace);
    EXPECT_TRUE(timelapse().frames().empty());
    // Before the window goes back to the welcome section.
    section.stateDidChange();
    EXPECT_EQ(section.framesView()->frameCountTextField()->text(), QStringLiteral("0"));
    EXPECT_FALSE(section.framesView()->continueButton()->isEnabled());
    EXPECT_FALSE(section.framesView()->frameSetView()->image().has_value());
    EXPECT_EQ(resolution(section), QStringLiteral("-"));
}

TEST_F(FramesSectionTest, ArrowKeysStepTheSelectionInTheList)
{
    auto& section = showFrames(jpegFrames(4));
    timelapse().selectFrames({1});
    QAbstractItemView* list = section.framesDisplayViewController().itemView();
    // Rows run downwards, yet Right and Left step through time: from row 1, Right gives 2 and two
    // Lefts give 0. Each step is read back with no event loop turn in between.
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({2}));
    QTest::keyClick(list, Qt::Key_Left);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({0}));
    EXPECT_EQ(section.framesDisplayViewController().shownSelection(), platform::IndexSet({0}));
}

// Inside the list the arrows move between rows; Tab and Shift+Tab leave it.
TEST_F(FramesSectionTest, TabAndShiftTabLeaveTheList)
{
    auto& section = showFrames(jpegFrames(4));
    auto* list = dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController());
    auto* table = list->framesTableView();
    QWidget* window = controller().window();
    // A widget has keyboard focus only in the active window, so hasFocus() would be false
    // throughout without this wait.
    window->activateWindow();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == window; }));
    for (const auto modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        // Each round clicks back into row 1, as the previous Tab has moved the focus away. The
        // click also sets the selection that must survive leaving the list.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(list->model().index(1, 1)).center());
        ASSERT_TRUE(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Tab, modifier);
        EXPECT_FALSE(table->hasFocus()) << (modifier == Qt::NoModifier ? "Tab" : "Shift+Tab");
        EXPECT_EQ(timelapse().selection(), platform::IndexSet({1})) << "leaving moves no row";
    }
}

TEST_F(FramesSectionTest, ClicksInTheListSelectTheFramesOnce)
{
    auto& section = showFrames(jpegFrames(6));
    auto* list = dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController());
    auto* table = list->framesTableView();
    const auto rowCentre = [&](int row) { return table->visualRect(list->model().index(row, 1)).center(); };
    // Emptying the undo stack first means that canUndo() below can only be true because of
    // something the clicks registered.
    timelapse().undoManager().removeAllActions();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(1));
    // Shift extends from the row clicked before: from 1 to 3 gives rows 1, 2 and 3.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({1, 2, 3}));
    EXPECT_FALSE(timelapse().undoManager().canUndo()) << "selecting is no edit";

    // A right click inside the selection keeps it; outside it selects that row alone.
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, rowCentre(2));
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({1, 2, 3}));
    QTest::mouseClick(table->viewport(), Qt::RightButton, {}, rowCentre(5));
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({5}));
}

TEST_F(FramesSectionTest, ALateReportOfThePlayerLeavesTheClickedSelectionAndNoUndoStep)
{
    auto& section = showFrames(jpegFrames(6));
    auto* list = dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController());
    auto* table = list->framesTableView();
    const auto rowCentre = [&](int row) { return table->visualRect(list->model().index(row, 1)).center(); };
    auto& player = document->framePlayer();
    timelapse().undoManager().removeAllActions();

    // The player reports (a frame it was drawing arrives) just before the
    // click; the window handles the report after the click.
    for (int row : {4, 1, 5}) {
        // Posting the notification by hand puts the player's report in the moment before the
        // click, while the player still stands on the previous row.
        platform::NotificationCenter::defaultCenter().post(vellora::FramePlayerQueue::didChangeStateNotification(), &player);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rowCentre(row));
        EXPECT_TRUE(processEventsUntil([&] { return player.index() == row; })) << row;
        // The condition is never true, so this just runs the event loop for 50 ms and its result
        // is ignored. A report handled late would get its chance to move the selection before the
        // check.
        processEventsUntil([] { return false; }, 50);
        EXPECT_EQ(timelapse().selection(), platform::IndexSet({row}));
    }

    // The player moving on its own takes the selection along.
    player.seekPreviousFrame();
    // The last round left the player on row 5, so one step back must bring the selection to row 4,
    // again without an undo step.
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().selection() == platform::IndexSet({4}); }));
    EXPECT_FALSE(timelapse().undoManager().canUndo()) << "only the user's edits are undone";
}

TEST_F(FramesSectionTest, DragsInTheListMoveBetweenRowsOnly)
{
    auto& section = showFrames(jpegFrames(6));
    auto* list = dynamic_cast<FramesListViewController*>(&section.framesDisplayViewController());
    auto* table = list->framesTableView();
    const auto& model = list->model();
    timelapse().selectFrames({0, 1});
    // The data is made by the model, as a real drag would do, and belongs to the caller. That for
    // rows 4 and 5 is taken now so that it is out of date when it is dropped at the end.
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0, 0), model.index(1, 0)}));
    std::unique_ptr<QMimeData> draggedLast(model.mimeData({model.index(4, 0), model.index(5, 0)}));

    const QRect row3 = table->visualRect(model.index(3, 1));
    EXPECT_FALSE(drop(table, dragged.get(), row3.center())) << "a drop on a row";
    EXPECT_EQ(names().first(), QStringLiteral("shot-100"));

    // One pixel below the top edge of row 3 counts as the gap before it. Rows 0 and 1 land there:
    // 100 101 102 103 becomes 102 100 101 103, which puts the moved frames at rows 1 and 2.
    EXPECT_TRUE(drop(table, dragged.get(), QPoint(row3.center().x(), row3.top() + 1)));
    EXPECT_EQ(names(), (QStringList{"shot-102", "shot-100", "shot-101", "shot-103", "shot-104", "shot-105"}));
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("shot-100"));
    EXPECT_EQ(timelapse().selection(), platform::IndexSet({1, 2})) << "the moved frames stay selected";

    // From another display, out of range, repeated: refused.
    vellora::FramesItemModel foreignModel(timelapse(), QStringLiteral("Vellora.FramesContentViewController.DraggedRow.other"), false);
    std::unique_ptr<QMimeData> foreign(foreignModel.mimeData({foreignModel.index(0, 0)}));
    EXPECT_FALSE(drop(table, foreign.get(), QPoint(row3.center().x(), row3.top() + 1)));
    QMimeData outOfRange;
    // Row 4 exists but row 9 does not, as the last is 5. One bad row refuses the whole drop, so
    // row 4 is not moved by itself.
    outOfRange.setData(model.dragType(), vellora::DraggedFrames::encode({4, 9}));
    EXPECT_FALSE(drop(table, &outOfRange, QPoint(row3.center().x(), row3.top() + 1)));

    // A drag that outlives an undo of the frames it carries.
    timelapse().undoManager().undo();
    // Taking away four of the six frames leaves rows 0 and 1. The data taken earlier still names
    // rows 4 and 5, so it must be refused and both frames must remain.
    timelapse().removeFrames({0, 1, 2, 3});
    EXPECT_FALSE(drop(table, draggedLast.get(), table->visualRect(model.index(1, 1)).topLeft() + QPoint(4, 1)));
    EXPECT_EQ(timelapse().frames().size(), 2U);
}

TEST_F(FramesSectionTest, ADropOnAGridItemMovesTheWholeSelectionBeforeIt)
{
    setGrid(true);
    const auto frames = jpegFrames(8);
    auto& section = showFrames(frames);
    auto* grid = dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController());
    auto* view = grid->framesCollectionView();
    const auto& model = grid->model();
    ASSERT_TRUE(thumbnailsSettle(frames));

    // Real clicks are used because the drag data below is built from the view's own selection
    // model; Control adds item 6 to item 5.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(5, 0)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, view->visualRect(model.index(6, 0)).center());
    ASSERT_EQ(timelapse().selection(), platform::IndexSet({5, 6}));
    // What a drag of one item of the selection carries: the whole selection.
    std::unique_ptr<QMimeData> dragged(model.mimeData(view->selectionModel()->selectedIndexes()));
    // In the grid the middle of an item is a valid target and means before it, whereas the list
    // refuses a drop on a row. Frames 105 and 106 therefore land between 100 and 101.
    EXPECT_TRUE(drop(view, dragged.get(), view->visualRect(model.index(1, 0)).center()));
    EXPECT_EQ(names(), (QStringList{"shot-100", "shot-105", "shot-106", "shot-101", "shot-102", "shot-103", "shot-104", "shot-107"}));

    vellora::FramesItemModel listModel(timelapse(), QStringLiteral("Vellora.FramesContentViewController.DraggedRow.x"), false);
    std::unique_ptr<QMimeData> fromList(listModel.mimeData({listModel.index(0, 0)}));
    EXPECT_FALSE(drop(view, fromList.get(), view->visualRect(model.index(3, 0)).center())) << "the list's drags are not the grid's";

    // Each item still draws its own frame's picture after the move.
    view->viewport()->repaint();
    const QImage drawn = view->viewport()->grab().toImage();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QUrl url = model.index(row, 0).data(vellora::FramesItemModel::frameURLRole).toUrl();
        // The local vector keeps the order of creation, so the position of a URL in it gives the
        // colour the file was made with. After the move, row 1 holds shot-105, whose position is
        // 5.
        const auto original = std::find_if(frames.begin(), frames.end(), [&](const auto& frame) { return frame.url() == url; }) - frames.begin();
        // The delegate's own layout function finds the picture inside the item, so the sample
        // point follows its geometry. 400 x 300 stands for the 4:3 shape of the frames.
        const QRectF picture = vellora::FrameGridItemDelegate::imageRect(
            QRectF(view->visualRect(model.index(row, 0))).adjusted(1, 1, -1, -1), QSizeF(400, 300));
        // visualRect is in logical units while the grabbed image is in device pixels. On a display
        // with ratio 2, point (50, 40) is read at (100, 80).
        const QColor colour = drawn.pixelColor(picture.center().toPoint() * drawn.devicePixelRatio());
        const QColor expected = palette[original % std::ptrdiff_t(std::size(palette))];
        EXPECT_NEAR(colour.red(), expected.red(), 12) << "row " << row;
        EXPECT_NEAR(colour.green(), expected.green(), 12) << "row " << row;
    }
}

TEST_F(FramesSectionTest, AnUnreadableFrameLeavesItsItemWithoutAPicture)
{
    setGrid(true);
    auto frames = jpegFrames(2);
    frames.emplace_back(vellora_testing::writeFile(files, "shots/broken.jpg", QByteArray("no picture here")));
    auto& section = showFrames(frames);
    ASSERT_TRUE(thumbnailsSettle(frames));
    EXPECT_EQ(FrameThumbnailQueue::shared().state(frames[2].url()), FrameThumbnailQueue::State::failed);
    EXPECT_FALSE(FrameThumbnailQueue::shared().thumbnail(frames[2].url()).has_value());
    auto* grid = dynamic_cast<FramesGridViewController*>(&section.framesDisplayViewController());
    auto* view = grid->framesCollectionView();
    view->viewport()->repaint();
    const QImage drawn = view->viewport()->grab().toImage();
    // An item is 14 higher than its picture area, so the middle of the picture lies 7 above the
    // middle of the item.
    const QPoint centre = view->visualRect(grid->model().index(2, 0)).center() - QPoint(0, 7);
    const QColor background = view->viewport()->palette().color(QPalette::Base);
    // The colours must match exactly, so a placeholder painted at this spot would fail the test.
    EXPECT_EQ(drawn.pixelColor(centre * drawn.devicePixelRatio()).rgb(), background.rgb());
}

TEST_F(FramesSectionTest, TheSectionsItemsAreValidatedByTheWindowsTests)
{
    auto& section = showFrames(jpegFrames(3));
    // Makes a temporary item that carries only the action's name and asks the section about it.
    // The answer reflects the selection at the moment of the call, so the same action can be asked
    // again after a change.
    const auto enabled = [&](const char* action) {
        platform::RoutedAction item(QStringLiteral("item"), QByteArray(action));
        return section.validateUserInterfaceItem(&item);
    };
    EXPECT_TRUE(enabled(FramesSection::changeDisplaysAsGridAction));
    timelapse().selectFrames({});
    // With nothing selected, the commands that act on selected frames are off, while those for the
    // whole sequence stay on.
    EXPECT_FALSE(enabled(vellora::DocumentWindowActions::removeSelectedFrames));
    EXPECT_FALSE(enabled(vellora::DocumentWindowActions::revealSelectedFrames));
    EXPECT_TRUE(enabled(vellora::DocumentWindowActions::reduceAmountOfFramesBy2));
    EXPECT_TRUE(enabled(vellora::DocumentWindowActions::sortFramesByPath));
    EXPECT_TRUE(enabled(vellora::DocumentWindowActions::continueToNextStep));
    timelapse().selectFrames({0});
    EXPECT_TRUE(enabled(vellora::DocumentWindowActions::removeSelectedFrames));
    // Row 0 has no frames before it, so removing up to the selection is off, while removing from
    // it onwards is on.
    EXPECT_FALSE(enabled(vellora::DocumentWindowActions::removeToSelectedFrames));
    EXPECT_TRUE(enabled(vellora::DocumentWindowActions::removeFromSelectedFrames));

    // The filter menu's items go to the window's commands.
    auto* reduce = section.filterOptionsMenu()->findChild<platform::RoutedAction*>(QString::fromLatin1(vellora::DocumentWindowActions::reduceAmountOfFramesBy3));
    ASSERT_TRUE(reduce);
    reduce->trigger();
    // Reducing by 3 takes out one frame in three and keeps the rest: three frames become two, not
    // one.
    EXPECT_EQ(timelapse().frames().size(), 2U);
    EXPECT_TRUE(section.framesView()->continueButton()->isEnabled());
}

TEST_F(FramesSectionTest, EachToolbarPopUpButtonOpensItsMenuByItsAccessibleAction)
{
    showFrames(jpegFrames(2));
    for (const char* name : {"frames.sortOptions", "frames.filterOptions", "frames.help"}) {
        auto* button = controller().window()->findChild<QToolButton*>(QString::fromLatin1(name));
        // The button is tested before its menu is asked for, so a missing button fails with its
        // name and does not crash.
        ASSERT_TRUE(button && button->menu()) << name;
        EXPECT_TRUE(vellora_testing::showsMenuByAccessibleAction(*button, *button->menu())) << name;
        // An open pop-up takes the input, so it is closed before the next button is tried.
        button->menu()->close();
    }
}

TEST_F(FramesSectionTest, EveryControlAUserReachesHasAName)
{
    auto& section = showFrames(jpegFrames(2));
    // These are object names, looked up in the whole window because some controls sit in the
    // toolbar. "frames.list" is there because the fixture starts with the list. A screen reader
    // announces the accessible name, so none may be empty.
    for (const char* name : {"frames.import", "frames.displaysAsGrid", "frames.sortOptions", "frames.filterOptions", "frames.continue",
             "frames.count", "frames.resolution", "frames.preview", "frames.list"}) {
        auto* control = controller().window()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(control) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_TRUE(section.framesView()->isVisible());
}

} // namespace
