/*
 * Follows the rotation, flip and crop choices of the sidebar from a click to the stored
 * ImageTransform, and from there to the check marks, the accessibility states and the crop tool.
 * The fixture opens the section with an emptied undo stack, clicks a row through its check button
 * and gathers the marks in one struct. Rotation, flip, crop ratio and crop region are separate
 * fields of one transform, so a rotation and a crop can be in force together. Other tests check
 * that keys reach the player after a choice or a change of section. Renders run in a queue that is
 * drained before the document goes.
 */
#include "../../DocumentWindowFixture.h"
#include "../../KeyPress.h"

#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/app/sections/transforms/TransformsView.h"
#include "Vellora/app/sections/welcome/WelcomeSection.h"
#include "Vellora/app/sections/welcome/WelcomeView.h"
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/sidebar/SidebarCheckView.h"

#include "Vellora/tests/app/PhotoFrames.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <vector>

using namespace vellora;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;
using CropRatio = ImageTransform::CropRatio;

namespace {

class TransformsSectionTest : public DocumentWindowFixture {
protected:
    // This body runs before the base fixture's destructor, so the document, its player and its
    // queue still exist during the wait.
    ~TransformsSectionTest() override
    {
        // A render that ends after the application is gone could not hand its frame over.
        document->framePlayer().pause();
        processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
    }

    // Returns the section once it is on screen with its frames. The checks are EXPECT because
    // ASSERT can only be used in functions that return void.
    TransformsSection* showTransforms(const std::vector<TimelapseFrame>& frames)
    {
        controller().showWindow();
        controller().setSection(DocumentContentSection::transforms);
        timelapse().setFrames(frames);
        EXPECT_TRUE(waitForContent(DocumentContentSection::transforms));
        auto* section = qobject_cast<TransformsSection*>(content());
        EXPECT_NE(section, nullptr);
        EXPECT_TRUE(processEventsUntil([&] { return section->isOnScreen(); }));
        // Setting up must not count as an edit: with the stack emptied here, a later canUndo or
        // undo concerns only what the test itself has done.
        timelapse().undoManager().removeAllActions();
        return section;
    }

    // The marks as the user sees them, apart from the model. ratioRow is an index into
    // cropRatioCheckViews and stays empty while no ratio is checked.
    struct Marks {
        bool rotateLeft, rotateRight, flipVertical, flipHorizontal, cropOriginal, cropFreeForm;
        std::optional<std::size_t> ratioRow;
    };

    Marks marks(TransformsSection& section)
    {
        // Brings the rows up to date with the model at once, so the marks can be read straight
        // after a click without running the event loop.
        section.stateDidChange();
        const TransformsView& view = *section.transformsView();
        std::optional<std::size_t> ratioRow;
        for (std::size_t at = 0; at < view.cropRatioCheckViews().size(); ++at) {
            if (view.cropRatioCheckViews()[at]->isChecked())
                ratioRow = at;
        }
        // The values are matched to the fields of Marks by position, and neighbours are all bool:
        // a changed order would compile and mix up the marks.
        return {view.rotateLeftCheckView().isChecked(),   view.rotateRightCheckView().isChecked(),
                view.flipVerticalCheckView().isChecked(), view.flipHorizontalCheckView().isChecked(),
                view.cropOriginalCheckView().isChecked(), view.cropFreeFormCheckView().isChecked(),
                ratioRow};
    }

    // The click goes to the check button inside the row, as the row itself is only its container.
    static void click(SidebarCheckView& row) { QTest::mouseClick(&row.checkButton(), Qt::LeftButton); }

    // Reads the edition in force at the time of the call. A test that compares before and after
    // takes a copy first.
    const ImageTransform& transform() { return timelapse().edition().imageTransform; }
};

TEST_F(TransformsSectionTest, RotationsAndFlipsToggleAndMarkTheirChoices)
{
    TransformsSection* section = showTransforms(makeFrames(3));
    TransformsView& view = *section->transformsView();
    struct Step {
        SidebarCheckView* row;
        ImageTransform::Rotation rotation;
        ImageTransform::Flip flip;
        bool left, right, vertical, horizontal;
    };
    using R = ImageTransform::Rotation;
    using F = ImageTransform::Flip;
    // The steps build on each other, so their order matters. The same rotation clicked again
    // clears it, and the other one replaces it. Flips add up instead: vertical and then horizontal
    // give bothAxes, and a second click on vertical leaves horizontal. The rotation to the right
    // stays through all the flips.
    const Step steps[] = {
        {&view.rotateLeftCheckView(), R::left, F::none, true, false, false, false},
        {&view.rotateLeftCheckView(), R::none, F::none, false, false, false, false},
        {&view.rotateLeftCheckView(), R::left, F::none, true, false, false, false},
        {&view.rotateRightCheckView(), R::right, F::none, false, true, false, false},
        {&view.flipVerticalCheckView(), R::right, F::vertical, false, true, true, false},
        {&view.flipHorizontalCheckView(), R::right, F::bothAxes, false, true, true, true},
        {&view.flipVerticalCheckView(), R::right, F::horizontal, false, true, false, true},
        {&view.flipHorizontalCheckView(), R::right, F::none, false, true, false, false},
    };
    int at = 0;
    for (const Step& step : steps) {
        click(*step.row);
        // Model and marks are checked after each click, so a right value under a wrong mark fails
        // too, with the step's index in the message.
        const Marks shown = marks(*section);
        EXPECT_EQ(transform().rotation, step.rotation) << "step " << at;
        EXPECT_EQ(transform().flip, step.flip) << "step " << at;
        EXPECT_EQ(shown.rotateLeft, step.left) << "step " << at;
        EXPECT_EQ(shown.rotateRight, step.right) << "step " << at;
        EXPECT_EQ(shown.flipVertical, step.vertical) << "step " << at;
        EXPECT_EQ(shown.flipHorizontal, step.horizontal) << "step " << at;
        ++at;
    }
}

// A clicked choice keeps no keyboard focus, nor hands it to the sidebar:
// Space plays and the arrows step the player instead of choosing again or
// scrolling the sidebar.
TEST_F(TransformsSectionTest, AfterAClickOnAChoiceTheKeysDriveThePlayer)
{
    TransformsSection* section = showTransforms(vellora_testing::writePhotoFrames(files, 5));
    TransformsView& view = *section->transformsView();
    FramePlayer& player = document->framePlayer();
    // One rotation and one crop ratio, as the two kinds of choice change different fields; at the
    // end of the loop both are still in force.
    for (SidebarCheckView* row : {&view.rotateLeftCheckView(), view.cropRatioCheckViews()[2]}) {
        SCOPED_TRACE(row->checkButton().objectName().toStdString());
        click(*row);
        // A copy, to be compared after the keys: had Space pressed the row again, the rotation to
        // the left would have been cleared.
        const ImageTransform chosen = transform();
        const auto before = player.index();
        ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Right));
        // The index wraps at the end, so with 5 frames a step from 4 leads to 0. The modulo keeps
        // the check right wherever the player stands.
        EXPECT_EQ(player.index(), (before + 1) % player.count());
        ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
        EXPECT_TRUE(player.isPlaying());
        ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
        EXPECT_FALSE(player.isPlaying());
        EXPECT_EQ(transform(), chosen) << "the keys choose nothing";
    }
    EXPECT_EQ(transform().rotation, ImageTransform::Rotation::left);
    EXPECT_EQ(transform().cropRatio, CropRatio::ratio16w9h);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("transforms-keys-after-choice")).isEmpty());
}

// The keys held in the section the window leaves (the welcome section's
// button, as Tab or the window's activation gives them) go to the section it
// turns to, not to the next control of the window, a section button of the
// toolbar that Space would press.
TEST_F(TransformsSectionTest, TheKeysHeldInTheSectionLeftGoToTheNewOne)
{
    controller().showWindow();
    // No section is chosen yet, which is the state in which the welcome section is the content.
    ASSERT_TRUE(waitForContent(std::nullopt));
    auto* welcome = qobject_cast<WelcomeSection*>(content());
    ASSERT_NE(welcome, nullptr);
    QPushButton* open = welcome->welcomeView()->openFolderButton();
    controller().window()->activateWindow();
    // Qt reports a focus widget only in the active window, so the window must be active before the
    // focus is set and checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().window()));
    ASSERT_TRUE(processEventsUntil([&] { return open->isVisible(); }));
    open->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), open);

    // The section changes while the welcome button still holds the focus, which is the case under
    // test.
    TransformsSection* section = showTransforms(makeFrames(5));
    FramePlayer& player = document->framePlayer();
    ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(content(), section) << "the section stays";
    // The second Space has to reach the player as well: the focus must have settled there and not
    // moved on after the first key.
    ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(TransformsSectionTest, CropChoicesKeepOrSetTheRegionAndMarkOneChoice)
{
    TransformsSection* section = showTransforms(makeFrames(3));
    TransformsView& view = *section->transformsView();
    // Original and free form both have the free ratio; the region tells them apart. Without one
    // the original is marked, with one the free form.
    Marks shown = marks(*section);
    EXPECT_TRUE(shown.cropOriginal) << "no region and free: the original frame";
    EXPECT_FALSE(shown.cropFreeForm);

    click(*view.cropRatioCheckViews()[2]);
    EXPECT_EQ(transform().cropRatio, CropRatio::ratio16w9h);
    EXPECT_EQ(transform().cropRegion, platform::Rect(0, 0, 1, 1)) << "a ratio without a region takes the whole frame";
    shown = marks(*section);
    // The index is that of the row just clicked, and a ratio in force takes the mark away from the
    // original frame.
    EXPECT_EQ(shown.ratioRow, 2u);
    EXPECT_FALSE(shown.cropOriginal);

    ImageTransform drawn = transform();
    // The region is in fractions of the frame: it starts at 0.1 and 0.2 and is half as wide and
    // 0.4 as high as the whole. It goes straight into the model, without the crop tool.
    drawn.cropRegion = platform::Rect(0.1, 0.2, 0.5, 0.4);
    timelapse().setImageTransform(drawn);
    click(*view.cropRatioCheckViews()[0]);
    EXPECT_EQ(transform().cropRatio, CropRatio::square);
    EXPECT_EQ(transform().cropRegion, platform::Rect(0.1, 0.2, 0.5, 0.4)) << "another ratio keeps the region drawn";

    // Earlier edits would leave something to undo, so the stack is emptied first; what canUndo
    // reports afterwards can only come from the click that follows.
    timelapse().undoManager().removeAllActions();
    click(*view.cropRatioCheckViews()[0]);
    EXPECT_FALSE(timelapse().undoManager().canUndo()) << "the ratio in force again: no change, no undo step";

    click(view.cropOriginalCheckView());
    // Back to the original takes both halves of the crop away: the region is removed and the ratio
    // is free again. A ratio left behind would mark no choice, as the last case of this test
    // shows.
    EXPECT_FALSE(transform().cropRegion);
    EXPECT_EQ(transform().cropRatio, CropRatio::freeform);
    shown = marks(*section);
    EXPECT_TRUE(shown.cropOriginal);
    EXPECT_FALSE(shown.ratioRow);

    click(view.cropFreeFormCheckView());
    // Free form starts from the whole frame. The picture has the same extent as the original, but
    // the region now exists, and that moves the mark.
    EXPECT_EQ(transform().cropRegion, platform::Rect(0, 0, 1, 1));
    shown = marks(*section);
    EXPECT_TRUE(shown.cropFreeForm);
    EXPECT_FALSE(shown.cropOriginal);

    // No region with a fixed ratio (a profile may bring it) marks no crop choice.
    ImageTransform profiled;
    profiled.cropRatio = CropRatio::ratio4w3h;
    timelapse().setImageTransform(profiled);
    shown = marks(*section);
    EXPECT_FALSE(shown.cropOriginal || shown.cropFreeForm || shown.ratioRow);
}

// A screen reader reads each choice as a check box named by its title, checked
// exactly while the choice is in force.
TEST_F(TransformsSectionTest, AssistiveTechnologyReadsEachChoiceAsACheckBoxCheckedWhileInForce)
{
    TransformsSection* section = showTransforms(vellora_testing::writePhotoFrames(files, 3));
    TransformsView& view = *section->transformsView();
    // The order of this list is the order of the titles collected below: rotations, flips and the
    // two plain crops come before the ratios. Expected lists such as rotate left, then 16:9,
    // depend on it.
    std::vector<SidebarCheckView*> rows{&view.rotateLeftCheckView(),  &view.rotateRightCheckView(), &view.flipVerticalCheckView(),
                                        &view.flipHorizontalCheckView(), &view.cropOriginalCheckView(), &view.cropFreeFormCheckView()};
    rows.insert(rows.end(), view.cropRatioCheckViews().begin(), view.cropRatioCheckViews().end());
    // Asks the accessibility interface and not the row, so a mark that is painted but never
    // announced is noticed. Role, checkable state and name are checked again on each call, also
    // while polling.
    const auto checkedOnTheBus = [&] {
        QStringList checked;
        for (SidebarCheckView* row : rows) {
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&row->checkButton());
            EXPECT_EQ(button->role(), QAccessible::CheckBox) << row->objectName().toStdString();
            EXPECT_TRUE(button->state().checkable);
            EXPECT_EQ(button->text(QAccessible::Name), row->checkButton().text()) << "named by its title";
            if (button->state().checked)
                checked << button->text(QAccessible::Name);
        }
        return checked;
    };
    const auto title = [](SidebarCheckView& row) { return row.checkButton().text(); };
    SidebarCheckView& ratio16w9h = *view.cropRatioCheckViews()[2];
    // The ratio rows are reached by index; this stops the test if another ratio has moved into
    // that place.
    ASSERT_EQ(title(ratio16w9h), QStringLiteral("16:9"));

    EXPECT_EQ(checkedOnTheBus(), QStringList{title(view.cropOriginalCheckView())});
    click(ratio16w9h);
    EXPECT_TRUE(processEventsUntil([&] { return checkedOnTheBus() == QStringList{QStringLiteral("16:9")}; }));
    click(view.rotateLeftCheckView());
    // Rotation and crop are independent, so two boxes are checked now, and the 16:9 chosen before
    // must still be among them.
    EXPECT_TRUE(processEventsUntil([&] { return checkedOnTheBus() == QStringList({title(view.rotateLeftCheckView()), QStringLiteral("16:9")}); }));
    const FramePlayerEditorView& editor = section->framePlayerControlsViewController().controlsView().editorView();
    // The frame turned to the left is drawn.
    EXPECT_TRUE(processEventsUntil([&] { return editor.shownImage().has_value() && !document->framePlayerQueue().isProcessing(); }, 20000));
    // Gives the view time to draw the turned frame before the grab; the predicate never ends the
    // wait early.
    processEventsUntil([] { return false; }, 300);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("transforms-rotateLeft-crop16w9h")).isEmpty());

    // The choice in force chosen again changes nothing: it stays checked throughout.
    click(ratio16w9h);
    // A check box pressed again would normally uncheck itself. Reading at once catches a box that
    // goes off for a moment, and the reading after the pause catches one that goes off late.
    EXPECT_EQ(checkedOnTheBus(), QStringList({title(view.rotateLeftCheckView()), QStringLiteral("16:9")})) << "at the click";
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(checkedOnTheBus(), QStringList({title(view.rotateLeftCheckView()), QStringLiteral("16:9")}));

    // A screen reader chooses with the check box's toggle action, as a click does.
    QAccessibleInterface* ratio4w3h = QAccessible::queryAccessibleInterface(&view.cropRatioCheckViews()[6]->checkButton());
    ASSERT_EQ(ratio4w3h->text(QAccessible::Name), QStringLiteral("4:3"));
    // The toggle goes through the action interface, which has to exist before it is called.
    ASSERT_TRUE(ratio4w3h->actionInterface());
    ratio4w3h->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(processEventsUntil([&] { return checkedOnTheBus() == QStringList({title(view.rotateLeftCheckView()), QStringLiteral("4:3")}); }));
    EXPECT_EQ(transform().cropRatio, CropRatio::ratio4w3h);
    // The row's own mark must agree with the accessibility state, and the ratio chosen before has
    // to give its mark up.
    EXPECT_TRUE(view.cropRatioCheckViews()[6]->isChecked()) << "the mark follows";
    EXPECT_FALSE(ratio16w9h.isChecked());
    // Toggling the choice in force leaves it in force.
    ratio4w3h->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(checkedOnTheBus(), QStringList({title(view.rotateLeftCheckView()), QStringLiteral("4:3")}));

    // A change from elsewhere (undo) reaches the bus too.
    timelapse().undoManager().undo();
    // Three undos are enough although five choices were made: 16:9, rotate left and 4:3 each left
    // a step, while choosing 16:9 and 4:3 again changed nothing and left none. They are taken back
    // in reverse, down to the original frame.
    timelapse().undoManager().undo();
    timelapse().undoManager().undo();
    EXPECT_TRUE(processEventsUntil([&] { return checkedOnTheBus() == QStringList{title(view.cropOriginalCheckView())}; }));
}

TEST_F(TransformsSectionTest, ShowsTheUncroppedFrameUnderTheCropTool)
{
    TransformsSection* section = showTransforms(vellora_testing::writePhotoFrames(files, 3));
    FramePlayerControlsViewController& controls = section->framePlayerControlsViewController();
    FramePlayerEditorView& editor = controls.controlsView().editorView();
    EXPECT_EQ(document->framePlayer().steps(), RenderingSteps::forImageTransform()) << "rotation and flip, no crop";
    // The player leaves the crop out of its rendering because the crop tool needs the whole frame
    // below it to show what is cut away.
    EXPECT_EQ(controls.editorTool(), FramePlayerEditorTool::crop);
    auto* crop = qobject_cast<CropFramePlayerEditorToolView*>(editor.toolView());
    ASSERT_NE(crop, nullptr);
    // The keys that play and step act on this item, here the frame player itself.
    EXPECT_EQ(section->navigablePlayerItem(), &document->framePlayer());

    ASSERT_TRUE(processEventsUntil([&] { return editor.shownImage().has_value(); }, 20000)) << "the real frame arrives";
    // Waits until the content area holds a single direct child, so that the grab shows this
    // section alone.
    ASSERT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("transforms-section")).isEmpty());

    click(*section->transformsView()->cropRatioCheckViews()[2]);
    ImageTransform framed = transform();
    // The region runs from 0.15 to 0.85 across and from 0.1 to 0.7 in height, which leaves its
    // corners clear of the frame's edges for the drag.
    framed.cropRegion = platform::Rect(0.15, 0.1, 0.7, 0.6);
    timelapse().setImageTransform(framed);
    // The tool takes the region over on the event loop, and its displayed rectangle is read only
    // after that.
    ASSERT_TRUE(processEventsUntil([&] { return crop->showsCrop(); }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("transforms-crop16w9h")).isEmpty());

    // Mid-drag: the bottom right corner pulled in; only that handle shows.
    const platform::Rect shown = *crop->displayedCropRect();
    // The displayed rectangle has its y axis upwards while widget points count from the top, so
    // minY is the lower edge. In a tool 400 high, a minY of 40 gives a point at 360.
    const QPoint corner(int(shown.maxX()), crop->height() - int(shown.minY()));
    QTest::mousePress(crop, Qt::LeftButton, {}, corner);
    // Subtracting QPoint(60, -20) moves the pointer 60 to the left and 20 down; the second move
    // doubles both, still with the button held.
    QTest::mouseMove(crop, corner - QPoint(60, -20));
    QTest::mouseMove(crop, corner - QPoint(120, -40));
    EXPECT_TRUE(crop->isDragging());
    // The anchor is named as seen on screen, which confirms that the press hit the corner computed
    // above.
    EXPECT_EQ(crop->movedAnchor(), corvane::RectAnchor::bottomRight);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("transforms-cropDrag")).isEmpty());
    QTest::mouseRelease(crop, Qt::LeftButton, {}, corner - QPoint(120, -40));
    // The pointer ended 120 to the left of where it took the right edge, so the stored width must
    // be below the 0.7 it started from.
    EXPECT_LT(transform().cropRegion->width(), 0.7);
    EXPECT_TRUE(timelapse().undoManager().canUndo());
}

} // namespace
