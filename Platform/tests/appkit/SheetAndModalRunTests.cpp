/*
 * Covers two ways of holding the user to one window: sheets, which block the window they belong to
 * and report through a callback, and modal runs, which block the caller and return a code. Sheets
 * are begun, wait their turn and end through static calls keyed by the sheet or its parent window.
 * A modal run keeps its own event loop, so those tests queue with a timer what is to happen inside
 * it before they start it.
 */
#include "Platform/appkit/Application.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ModalRun.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The window has to be active before a sheet is begun, since the tests go on to check which window
// has the keys.
std::unique_ptr<QMainWindow> shownWindow(const QString& name)
{
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(name);
    window->setCentralWidget(new QLabel(QStringLiteral("Document")));
    window->resize(480, 300);
    window->show();
    window->activateWindow();
    // An ASSERT_ macro returns without a value and cannot stand in a function that returns one, so
    // a failure here is recorded and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

TEST(Sheet, ASheetIsWindowModalAndEndsOnceWithItsCode)
{
    const auto window = shownWindow(QStringLiteral("SheetParent"));
    // Made without a parent; begin() gives it the window as its parent, as checked below.
    auto* sheet = new QDialog;
    sheet->setObjectName(QStringLiteral("Sheet"));
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(new QLabel(QStringLiteral("A sheet of the document window")));
    std::vector<int> codes;
    platform::Sheet::begin(sheet, window.get(), [&codes](int code) { codes.push_back(code); });

    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->parentWidget(), window.get());
    EXPECT_EQ(platform::Sheet::attachedSheet(window.get()), sheet);
    // The window system activates the sheet in its own time, so events are processed until it has,
    // for up to 2000 ms.
    ASSERT_TRUE(vellora_testing::processEventsUntil([sheet] { return QApplication::activeWindow() == sheet; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    // The sheet is the key window; the window it is attached to stays the main window.
    EXPECT_EQ(platform::Application::keyWindow(), sheet);
    EXPECT_EQ(platform::Application::mainWindow(), window.get());
    vellora_testing::saveWindowGrab(sheet, QStringLiteral("open"));
    vellora_testing::saveWindowGrab(window.get(), QStringLiteral("showing-sheet"));

    platform::Sheet::end(sheet, platform::ModalResponse::ok);
    // The second end must be ignored: the callback has run with the first code and may not run
    // again with cancel.
    platform::Sheet::end(sheet, platform::ModalResponse::cancel);
    EXPECT_EQ(codes, std::vector<int>{platform::ModalResponse::ok});
    EXPECT_EQ(platform::Sheet::attachedSheet(window.get()), nullptr);
}

// A window shows one sheet at a time: the others wait, in the order they were
// begun, and a waiting sheet can end without ever showing.
TEST(Sheet, SheetsBegunWhileOneShowsWaitAndShowInTurn)
{
    const auto window = shownWindow(QStringLiteral("SheetQueueParent"));
    std::vector<std::pair<QString, int>> ended;
    std::map<QString, QDialog*> sheets;
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth")}) {
        auto* sheet = new QDialog;
        sheet->setObjectName(name);
        sheets[name] = sheet;
        // Only the first call shows its sheet. The name is captured by value, because the loop
        // variable is gone when the callback runs.
        platform::Sheet::begin(sheet, window.get(), [&ended, name](int code) { ended.emplace_back(name, code); });
    }
    EXPECT_EQ(platform::Sheet::attachedSheet(window.get()), sheets["first"]);
    EXPECT_FALSE(sheets["second"]->isVisible());
    EXPECT_TRUE(platform::Sheet::isSheet(sheets["second"]));

    // The third ends out of turn, while it still waits. When the first ends next, the second moves
    // up, and the fourth is all that still waits.
    platform::Sheet::end(sheets["third"], platform::ModalResponse::cancel);
    EXPECT_FALSE(sheets["third"]->isVisible()) << "a waiting sheet ends without showing";
    platform::Sheet::end(sheets["first"], platform::ModalResponse::ok);
    EXPECT_EQ(platform::Sheet::attachedSheet(window.get()), sheets["second"]);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == sheets["second"]; }, 2000))
        << "the sheet whose turn came has the keys";

    // At this point the second is showing and the fourth is waiting. The waiting one ends first,
    // so the second cannot bring it up by ending.
    platform::Sheet::endAll(window.get(), platform::ModalResponse::cancel);
    EXPECT_EQ(platform::Sheet::attachedSheet(window.get()), nullptr);
    EXPECT_FALSE(sheets["fourth"]->isVisible());
    const std::vector<std::pair<QString, int>> expected = {
        {QStringLiteral("third"), platform::ModalResponse::cancel},
        {QStringLiteral("first"), platform::ModalResponse::ok},
        {QStringLiteral("fourth"), platform::ModalResponse::cancel},
        {QStringLiteral("second"), platform::ModalResponse::cancel},
    };
    // The order of the callbacks is third, first, fourth, second, the order in which the sheets
    // ended and not the one in which they were begun.
    EXPECT_EQ(ended, expected);
}

// The sheet blocks its window's menu bar: the quit, Undo and Redo items alone
// stay in reach of their keys.
TEST(Sheet, TheQuitUndoAndRedoKeysReachTheWindowsItemsFromItsSheet)
{
    const auto window = shownWindow(QStringLiteral("SheetParentWithMenus"));
    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("Application"));
    QAction* quit = menu->addAction(QStringLiteral("Quit"));
    // The role marks the quit item, whatever its text says.
    quit->setMenuRole(QAction::QuitRole);
    const struct {
        QAction* item;
        QKeySequence key;
        bool inReach;
    } items[] = {
        {quit, QKeySequence(Qt::CTRL | Qt::Key_Q), true},
        {new platform::RoutedAction(QStringLiteral("Undo"), "undo", menu), QKeySequence(Qt::CTRL | Qt::Key_Z), true},
        {new platform::RoutedAction(QStringLiteral("Redo"), "redo", menu), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), true},
        {menu->addAction(QStringLiteral("New Window")), QKeySequence(Qt::CTRL | Qt::Key_N), false},
    };
    for (const auto& line : items) {
        line.item->setShortcut(line.key);
        // Undo and Redo have the menu as parent but are not in it until this call. The items that
        // are already there only move to the end.
        menu->addAction(line.item);
    }
    auto* sheet = new QDialog;
    platform::Sheet::begin(sheet, window.get());
    ASSERT_TRUE(vellora_testing::processEventsUntil([sheet] { return QApplication::activeWindow() == sheet; }, 2000));

    for (const auto& line : items) {
        SCOPED_TRACE(line.item->text().toStdString());
        QSignalSpy triggers(line.item, &QAction::triggered);
        // The key goes to the sheet, not to the window whose menu holds the item, so an item can
        // be triggered only if its key is passed on from the sheet.
        QTest::keyClick(sheet, line.key[0].key(), line.key[0].keyboardModifiers());
        EXPECT_EQ(triggers.count(), line.inReach ? 1 : 0) << "the window's other items wait for the sheet";
    }
    platform::Sheet::end(sheet, platform::ModalResponse::cancel);
}

TEST(ModalRun, ARunEndsWithTheCodeItIsStoppedWith)
{
    QWidget window;
    window.setObjectName(QStringLiteral("ModalWindow"));
    window.resize(200, 100);
    // Queued before run(), which does not return until it is stopped; the timer fires inside the
    // run's own event loop.
    QTimer::singleShot(0, [&window] {
        EXPECT_TRUE(platform::ModalRun::isRunning());
        EXPECT_EQ(platform::ModalRun::window(), &window);
        EXPECT_EQ(QApplication::activeModalWidget(), &window);
        platform::ModalRun::stop(7);
        // Closing the window after the stop keeps the stop's code.
        window.close();
    });
    EXPECT_EQ(platform::ModalRun::run(&window), 7);
    EXPECT_FALSE(platform::ModalRun::isRunning());
    // The run made the window modal only for its own length and gives it back as it was.
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(ModalRun, RunsNestAndStopEndsTheInnermost)
{
    QWidget outer;
    QWidget inner;
    int innerCode = 0;
    // The outer run executes this, which queues stop(2) and starts the inner run. The stop ends
    // just the inner one, so innerCode is 2 and the outer window is current again. Then stop(1)
    // ends the outer run.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { platform::ModalRun::stop(2); });
        innerCode = platform::ModalRun::run(&inner);
        EXPECT_EQ(platform::ModalRun::window(), &outer);
        platform::ModalRun::stop(1);
    });
    EXPECT_EQ(platform::ModalRun::run(&outer), 1);
    EXPECT_EQ(innerCode, 2);
}

TEST(ModalRun, AWindowThatGoesAwayEndsItsRunAsAborted)
{
    QWidget closed;
    // No stop() is called here: the close alone has to end the run, or run() would never return.
    QTimer::singleShot(0, [&closed] { closed.close(); });
    EXPECT_EQ(platform::ModalRun::run(&closed), platform::ModalResponse::abort);

    auto* destroyed = new QWidget;
    // The window is deleted while its run is going on, so run() may not touch it afterwards. The
    // test does not delete it again.
    QTimer::singleShot(0, [destroyed] { delete destroyed; });
    EXPECT_EQ(platform::ModalRun::run(destroyed), platform::ModalResponse::abort);
    EXPECT_FALSE(platform::ModalRun::isRunning());
}

} // namespace
