/*
 * Draws one grid item straight through the delegate into images to see its busy mark turn, then
 * runs the event loop with the grid on screen and counts viewport paints to see the animation end.
 * The delegate finds the frame's URL in the model under the role it was given, and the queue's
 * state for that URL decides what is drawn. Drawing has to come before the state is checked, since
 * it is what asks for the thumbnail.
 */
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/views/frames/FrameGridItemDelegate.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"
#include "Vellora/tests/app/FrameImages.h"

#include "testing/EventLoop.h"
#include "testing/PaintCounter.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QListView>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using vellora::FrameGridItemDelegate;
using vellora::FrameThumbnailQueue;
using vellora_testing::PaintCounter;
using vellora_testing::processEventsUntil;

namespace {

// Drawing the item straight through the delegate turns no main loop, so the
// thumbnail asked for by the first drawing stays loading (its delivery waits
// for the loop) while the item is drawn twice, a moment apart.
TEST(FrameGridItemDelegateTest, TheBusyMarkTurnsWhileTheThumbnailLoadsAndStopsWhenItEnds)
{
    vellora_testing::TemporaryFolder files;
    const auto frames = vellora_testing::sceneFrames(files.path() / "frames", 1);
    const QUrl url = frames.front().url();
    FrameThumbnailQueue queue;
    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), url, vellora::FramesItemModel::frameURLRole);
    model.setData(model.index(0, 1), QStringLiteral("frame.jpg"));
    FrameGridItemDelegate delegate(queue, vellora::FramesItemModel::frameURLRole);
    PaintCounter counter;
    // Declared after the queue, model, delegate and counter, so it is destroyed before them; the
    // view owns none of these.
    QListView grid;
    grid.setObjectName(QStringLiteral("FramesGrid"));
    grid.setViewMode(QListView::IconMode);
    grid.setItemDelegate(&delegate);
    grid.setModel(&model);
    grid.resize(160, 130);
    grid.viewport()->installEventFilter(&counter);
    grid.show();
    // The layout is forced because visualRect is read below before the event loop has turned.
    grid.doItemsLayout();

    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.widget = &grid;
    option.rect = grid.visualRect(model.index(0, 0));
    const auto drawItem = [&] {
        QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // A fresh white ground each time leaves the delegate's own drawing as the one possible
        // difference between two images.
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    };
    const QImage first = drawItem();
    ASSERT_EQ(queue.state(url), FrameThumbnailQueue::State::loading);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const QImage later = drawItem();
    ASSERT_EQ(queue.state(url), FrameThumbnailQueue::State::loading);
    EXPECT_NE(first, later) << "the mark stands at another angle";

    // Once the thumbnail is there, nothing turns any more.
    ASSERT_TRUE(processEventsUntil([&] { return queue.state(url) == FrameThumbnailQueue::State::loaded; }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&grid, QStringLiteral("loaded")).isEmpty());
    // A condition that stays false just lets events run for a while, so repaints caused by the
    // thumbnail's arrival are over before counting starts.
    processEventsUntil([] { return false; }, 100);
    const int paintsAfter = counter.paints;
    processEventsUntil([] { return false; }, 300);
    // One straggling repaint is tolerated; a mark that kept turning would ask for more.
    EXPECT_LE(counter.paints - paintsAfter, 1);
}

} // namespace
