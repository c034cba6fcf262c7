#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/PlayerToolbarView.h"

#include "Corvane/controls/VisualEffectView.h"
#include "testing/EventLoop.h"

#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;

namespace {

TEST(FramePlayerEditorViewTest, WithoutAFrameTheBlackAreaFillsTheInsetBounds)
{
    FramePlayerEditorView editor;
    editor.resize(500, 400);
    EXPECT_EQ(editor.imageRect(), platform::Rect(24, 24, 452, 352));
    EXPECT_EQ(editor.sizeHint(), QSize(100, 100));
}

TEST(FramePlayerEditorViewTest, AFrameIsFittedAndScaledOncePerSize)
{
    PlayerFixture portrait(2, 100, 200);
    FramePlayerEditorView editor;
    editor.resize(500, 400);
    editor.setFramePlayer(portrait.player);
    editor.show();
    ASSERT_TRUE(processEventsUntil([&] { return editor.scaledPixmapCount() == 1; }));
    EXPECT_EQ(editor.imageRect(), platform::Rect(162, 24, 176, 352)) << "full inset height, centred across";
    EXPECT_EQ(editor.sizeHint(), QSize(100, 200));

    for (int repaint = 0; repaint < 3; ++repaint)
        editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 1) << "a repaint draws the pixmap made before";
    editor.resize(600, 400);
    ASSERT_TRUE(processEventsUntil([&] { return editor.width() == 600; }));
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 1) << "wider but as high: the image keeps its size";
    editor.resize(600, 500);
    ASSERT_TRUE(processEventsUntil([&] { return editor.height() == 500; }));
    editor.repaint();
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 2) << "a new size makes one new pixmap";

    // A new frame replaces the pixmap once.
    const std::optional<platform::Image> before = editor.shownImage();
    portrait.player->setIndex(1);
    ASSERT_TRUE(processEventsUntil([&] { return !editor.shownImage()->isSameObject(*before); }));
    editor.repaint();
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 3);
    const std::size_t subscribed = editor.subscriptions().subscribeCount();
    editor.setFramePlayer(portrait.player);
    EXPECT_EQ(editor.subscriptions().subscribeCount(), subscribed) << "binding the same player again changes nothing";
}

TEST(FramePlayerEditorViewTest, ToolsAreInstalledOnceAndRemovedWhenNone)
{
    FramePlayerEditorView editor;
    editor.resize(300, 200);
    editor.setEditingTool(FramePlayerEditorTool::crop);
    QPointer<FramePlayerEditorToolView> first = editor.toolView();
    ASSERT_NE(qobject_cast<CropFramePlayerEditorToolView*>(first), nullptr);
    EXPECT_EQ(first->editorView(), &editor);
    EXPECT_EQ(first->geometry(), editor.rect()) << "the tool fills the editor";
    editor.setEditingTool(FramePlayerEditorTool::crop);
    EXPECT_EQ(editor.toolView(), first);

    editor.setEditingTool(FramePlayerEditorTool::none);
    EXPECT_EQ(editor.toolView(), nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return first.isNull(); })) << "the old tool goes once it has faded out";
    editor.setEditingTool(FramePlayerEditorTool::crop);
    EXPECT_NE(editor.toolView(), nullptr);
}

TEST(PlayerToolbarViewTest, TheBackgroundStaysBehindTheControlsAndFollowsTheSize)
{
    PlayerToolbarView bar;
    auto* early = new QToolButton(&bar);
    auto* late = new QToolButton(&bar);
    bar.resize(400, 44);
    bar.show();
    ASSERT_TRUE(processEventsUntil([&] { return bar.backgroundBox().width() == 400; }));
    const QObjectList& children = bar.children();
    EXPECT_LT(children.indexOf(&bar.backgroundBox()), children.indexOf(early));
    EXPECT_LT(children.indexOf(&bar.backgroundBox()), children.indexOf(late)) << "a control added later is drawn over it too";
    EXPECT_EQ(bar.backgroundBox().geometry(), QRect(0, 0, 400, 44));
    bar.resize(200, 30);
    EXPECT_TRUE(processEventsUntil([&] { return bar.backgroundBox().geometry() == QRect(0, 0, 200, 30); }));
}

} // namespace
