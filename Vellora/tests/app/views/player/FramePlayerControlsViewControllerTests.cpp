/*
 * Drives the player's controls inside a real document window and checks what they show and what
 * they do to the player, its queue and the undo manager. Each test starts with showControls, which
 * opens the transforms section, gives it frames and hands back the controller. Player changes
 * reach the labels and icons through the event loop, so these are waited for, while the index and
 * the playing state are read at once. The player and its queue belong to the document, and
 * rendering must have ended before the fixture goes.
 */
#include "../../DocumentWindowFixture.h"

#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "testing/AccessibleShowMenu.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace vellora;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

class FramePlayerControlsTest : public DocumentWindowFixture {
protected:
    // Must run before a test uses section or the controls. The frames are given after the section
    // is chosen, and the controller is taken once the content is there and on screen.
    FramePlayerControlsViewController& showControls(int frameCount)
    {
        controller().showWindow();
        controller().setSection(DocumentContentSection::transforms);
        giveFrames(frameCount);
        EXPECT_TRUE(waitForContent(DocumentContentSection::transforms));
        section = qobject_cast<TransformsSection*>(content());
        EXPECT_TRUE(processEventsUntil([&] { return section->isOnScreen(); }));
        // Setting up may leave undo steps; clearing them lets a test start with nothing to undo.
        timelapse().undoManager().removeAllActions();
        return section->framePlayerControlsViewController();
    }

    ~FramePlayerControlsTest() override
    {
        // A render that ends after the application is gone could not hand its frame over.
        document->framePlayer().pause();
        // Pausing comes first, otherwise playback could keep asking for frames and the queue might
        // not come to rest. The base fixture's document is still alive here, since this destructor
        // runs before the base's.
        processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
    }

    // Lists the visible entries in menu order by their action property, which does not depend on
    // the texts shown.
    QStringList shownMenuItems(FramePlayerControlsViewController& controls)
    {
        QStringList shown;
        for (QAction* item : controls.controlsView().morePopUpButton().menu()->actions()) {
            if (item->isVisible())
                shown << item->property("action").toString();
        }
        return shown;
    }

    void setSteps(RenderingSteps steps)
    {
        // Copies the current request and changes the steps alone, so the index and the rest stay
        // as the player set them.
        FramePlayerRequest request = document->framePlayerQueue().request();
        request.steps = steps;
        document->framePlayerQueue().update(request);
    }

    TransformsSection* section = nullptr;
};

TEST_F(FramePlayerControlsTest, ShowsTheFrameNumberAndTheFrameCount)
{
    FramePlayerControlsViewController& controls = showControls(240);
    FramePlayerControlsView& view = controls.controlsView();
    document->framePlayer().setIndex(11);
    // The index counts from zero and the label from one, so index 11 reads as 12.
    EXPECT_TRUE(processEventsUntil([&] { return view.framesTextField().text() == QStringLiteral("12 / 240"); }))
        << view.framesTextField().text().toStdString();
    EXPECT_TRUE(view.pausePlayButton().isEnabled());
    EXPECT_EQ(view.pausePlayButton().property("imageName").toString(), QStringLiteral("play"));
    document->framePlayer().play();
    EXPECT_TRUE(processEventsUntil([&] { return view.pausePlayButton().property("imageName").toString() == QStringLiteral("pause"); }));
    document->framePlayer().pause();

    // Taking the player away must empty the label, drop the subscriptions and disable the buttons
    // at once; the checks that follow do not turn the event loop.
    controls.setFramePlayer(nullptr);
    EXPECT_EQ(view.framesTextField().text(), QStringLiteral("0 / 0"));
    EXPECT_EQ(controls.subscriptions().count(), 0u);
    for (QToolButton* button : {&view.pausePlayButton(), &view.frameFirstButton(), &view.frameBackwardButton(),
                                &view.frameForwardButton(), &view.frameLastButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(view.sliderView().isActive());

    controls.setFramePlayer(document->framePlayer().shared_from_this());
    // Taken after the player is bound again, as the baseline for the identical second call.
    const std::size_t subscribed = controls.subscriptions().subscribeCount();
    controls.setFramePlayer(document->framePlayer().shared_from_this());
    EXPECT_EQ(controls.subscriptions().subscribeCount(), subscribed) << "binding the same player again does nothing";
}

TEST_F(FramePlayerControlsTest, TheMoreMenuShowsTheItemsOfTheRenderingSteps)
{
    FramePlayerControlsViewController& controls = showControls(4);
    const QStringList transforms{QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("resetTransform")};
    const QStringList adjustments{QStringLiteral("seekPreviousKeyframe"), QStringLiteral("seekNextKeyframe"), QStringLiteral("undo"),
                                  QStringLiteral("redo")};
    // Waited for, because the section's own request has to arrive before the menu can follow it.
    EXPECT_TRUE(processEventsUntil([&] { return shownMenuItems(controls) == transforms; })) << "the transforms section renders step 1";
    const std::pair<RenderingSteps, QStringList> cases[] = {
        {RenderingSteps::forColorAdjustment(), adjustments},
        {RenderingSteps::all(), {}},
        {RenderingSteps::forImageBrowsing(), {}},
        {RenderingSteps::forImageTransform(), transforms},
    };
    // The order goes through two empty menus and ends with the transform items, so entries once
    // hidden have to come back.
    for (const auto& [steps, shown] : cases) {
        setSteps(steps);
        // The steps were written straight to the queue, so the controls are told to read them
        // again before the menu is checked.
        controls.refresh();
        EXPECT_EQ(shownMenuItems(controls), shown) << int(steps.rawValue);
    }
}

TEST_F(FramePlayerControlsTest, TheMoreButtonsAccessibleActionOpensItsMenu)
{
    FramePlayerControlsViewController& controls = showControls(4);
    QToolButton& more = controls.controlsView().morePopUpButton();
    // A menu with no visible entries would have nothing to open, so the items are waited for
    // first.
    ASSERT_TRUE(processEventsUntil([&] { return !shownMenuItems(controls).isEmpty(); }));
    EXPECT_TRUE(vellora_testing::showsMenuByAccessibleAction(more, *more.menu()));
    more.menu()->close();
}

TEST_F(FramePlayerControlsTest, UndoAndRedoOnlyWhenPossible)
{
    FramePlayerControlsViewController& controls = showControls(4);
    QMenu* menu = controls.controlsView().morePopUpButton().menu();
    // Looked up by object name, so the check does not depend on an entry's position or text.
    auto* undoItem = menu->findChild<QAction*>(QStringLiteral("player.more.undo.1"));
    auto* redoItem = menu->findChild<QAction*>(QStringLiteral("player.more.redo.1"));
    ASSERT_NE(undoItem, nullptr);
    ASSERT_NE(redoItem, nullptr);
    EXPECT_FALSE(controls.validateUserInterfaceItem(undoItem));
    // Triggered with nothing to undo, the item must do nothing; the next check sees that no redo
    // step came of it.
    undoItem->trigger();
    EXPECT_FALSE(controls.validateUserInterfaceItem(redoItem));

    // Makes the one undo step the rest of the test takes back and repeats.
    section->toggleRotateLeft(nullptr);
    EXPECT_TRUE(controls.validateUserInterfaceItem(undoItem));
    undoItem->trigger();
    EXPECT_EQ(timelapse().edition().imageTransform.rotation, ImageTransform::Rotation::none);
    EXPECT_TRUE(controls.validateUserInterfaceItem(redoItem));
    EXPECT_FALSE(controls.validateUserInterfaceItem(undoItem));
    redoItem->trigger();
    EXPECT_EQ(timelapse().edition().imageTransform.rotation, ImageTransform::Rotation::left);
}

TEST_F(FramePlayerControlsTest, KeyframeJumpsMoveOnlyTheIndex)
{
    FramePlayerControlsViewController& controls = showControls(10);
    ColorAdjustment keyed;
    // Keyframes at 2 and 7 enclose the starting index 5, so each direction has exactly one target.
    keyed.hueAdjust.filters[2] = HueAdjustFilter();
    keyed.hueAdjust.filters[7] = HueAdjustFilter();
    timelapse().setColorAdjustment(keyed);
    document->framePlayer().setIndex(5);
    EXPECT_TRUE(controls.canSeekPreviousKeyframe());
    controls.seekNextKeyframe(nullptr);
    EXPECT_EQ(document->framePlayer().index(), 7);
    EXPECT_FALSE(controls.canSeekNextKeyframe());
    controls.seekNextKeyframe(nullptr);
    EXPECT_EQ(document->framePlayer().index(), 7) << "no keyframe after: nothing changes";

    document->framePlayer().play();
    controls.seekPreviousKeyframe(nullptr);
    // During playback the queue's request is read, as it holds the frame asked for next.
    EXPECT_EQ(document->framePlayerQueue().request().index, 2);
    EXPECT_TRUE(document->framePlayer().isPlaying()) << "playing goes on from the keyframe";
    document->framePlayer().pause();
}

TEST_F(FramePlayerControlsTest, KeysReachTheControlsNotTheTimeline)
{
    FramePlayerControlsViewController& controls = showControls(6);
    FramePlayerControlsView& view = controls.controlsView();
    // A click on the slider must not take the focus, or the arrow keys would no longer reach the
    // controls.
    EXPECT_EQ(view.sliderView().focusPolicy(), Qt::NoFocus);
    EXPECT_NE(view.focusPolicy(), Qt::NoFocus);
    // Starting away from both ends leaves room each way: right gives 3, then two lefts give 1.
    document->framePlayer().setIndex(2);

    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(document->framePlayer().index(), 3);
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(document->framePlayer().index(), 1);
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_TRUE(document->framePlayer().isPlaying());
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_FALSE(document->framePlayer().isPlaying());

    // Built by hand and passed directly, so that the returned value can be seen: false means the
    // key was not used.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_FALSE(controls.keyDown(other)) << "other keys go on to the platform's handling";
}

} // namespace
