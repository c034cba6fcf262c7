#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/views/frames/FrameGridItemDelegate.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QListView>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vellora::FrameGridItemDelegate;
using vellora::FrameThumbnailQueue;
using vellora_testing::processEventsUntil;

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A frame whose thumbnail loads until the test lets it end: a named pipe,
// whose reader waits until a writer comes and goes.
TEST(FrameGridItemDelegateTest, TheBusyMarkTurnsWhileTheThumbnailLoadsAndStopsWhenItEnds)
{
    vellora_testing::TemporaryFolder files;
    const std::string pipePath = (files.path() / "slow.jpg").string();
    ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
    FrameThumbnailQueue queue;
    const auto endLoading = [&] {
        // The reader may open the file more than once; each open waits for a writer.
        processEventsUntil([&] {
            const int writer = ::open(pipePath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            return queue.runningCount() == 0 && queue.state(QUrl::fromLocalFile(QString::fromStdString(pipePath))) == FrameThumbnailQueue::State::failed;
        });
    };

    QStandardItemModel model(1, 2);
    model.setData(model.index(0, 0), QUrl::fromLocalFile(QString::fromStdString(pipePath)), vellora::FramesItemModel::frameURLRole);
    model.setData(model.index(0, 1), QStringLiteral("slow.jpg"));
    FrameGridItemDelegate delegate(queue);
    PaintCounter counter;
    QListView grid;
    grid.setObjectName(QStringLiteral("FramesGrid"));
    grid.setViewMode(QListView::IconMode);
    grid.setItemDelegate(&delegate);
    grid.setModel(&model);
    grid.resize(160, 130);
    grid.viewport()->installEventFilter(&counter);
    grid.show();

    ASSERT_TRUE(processEventsUntil([&] { return counter.paints > 0; }));
    const QImage first = grid.viewport()->grab().toImage();
    const int paintsBefore = counter.paints;
    processEventsUntil([] { return false; }, 400);
    const int paintsWhileLoading = counter.paints - paintsBefore;
    const QImage later = grid.viewport()->grab().toImage();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&grid, QStringLiteral("loading")).isEmpty());
    const bool stillLoading = queue.state(QUrl::fromLocalFile(QString::fromStdString(pipePath))) == FrameThumbnailQueue::State::loading;
    endLoading();
    ASSERT_TRUE(stillLoading) << "the pipe held the thumbnail back";
    EXPECT_GE(paintsWhileLoading, 5) << "nothing else changed: the item is drawn again as its mark turns";
    EXPECT_NE(first, later) << "the mark stands at another angle";

    // Loading ended (without a picture): nothing turns any more.
    processEventsUntil([] { return false; }, 100);
    const int paintsAfter = counter.paints;
    processEventsUntil([] { return false; }, 300);
    EXPECT_LE(counter.paints - paintsAfter, 1);
}

} // namespace
