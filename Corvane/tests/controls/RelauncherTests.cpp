/*
 * Checks that Relauncher asks before it ends the application and that a delayed start reaches the
 * right executable. The window test uses the default requestTermination on four kinds of window;
 * the relaunch tests replace requestTermination and terminate so that the test process survives. A
 * relaunch asks first, then arranges the delayed start and calls terminate. StubApplication stands
 * at the receiving end and reports through a file how it was run.
 */
#include "Corvane/controls/Relauncher.h"
#include "Platform/appkit/WindowController.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtGui/QCloseEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using corvane::Relauncher;

namespace {

// A stand-in application that writes its own path and its argument count to a record file.
class StubApplication {
public:
    StubApplication()
    {
        record = QString::fromStdString((folder.path() / "record.txt").string());
        // The shell's printf repeats its format for each argument, so the path and the argument
        // count land on separate lines.
        const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" > '" + record.toStdString() + "'\n";
        // Spaces, both kinds of quote, a variable and a command substitution in the path would
        // each be altered by a shell if the path were not quoted properly.
        const auto stub = folder.write("my app's \"best\" $HOME `id` dir/run me", script);
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
        path = QString::fromStdString(stub.string());
    }

    // The lines the stub wrote, once it has run.
    QStringList recorded(int timeoutMs) const
    {
        // The shell creates the file before printf fills it, so existence alone is not enough. If
        // the time runs out, the open below fails and the result is empty.
        vellora_testing::processEventsUntil([&] { return QFile::exists(record) && QFile(record).size() > 0; }, timeoutMs);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    vellora_testing::TemporaryFolder folder;
    QString record;
    QString path;
};

// A window that refuses to close while `busy`.
class BusyWindow : public QWidget {
public:
    bool busy = true;

protected:
    // Refuses at the level of the Qt event, whereas BusyController refuses through its own hook.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(!busy); }
};

// A controller that refuses while `busy`, and counts the closes that happened.
class BusyController : public platform::WindowController {
public:
    using platform::WindowController::WindowController;
    bool busy = true;
    int closes = 0;

protected:
    bool windowShouldClose() override { return !busy; }
    void windowWillClose() override { ++closes; }
};

} // namespace

TEST(Relauncher, TheDefaultTerminationAsksEveryWindowBeforeClosingAny)
{
    QWidget plain;
    BusyWindow busyWindow;
    BusyController controller(new QWidget);
    // A dialog closes by rejecting itself, so it must not be asked with a close.
    QDialog dialog;
    QSignalSpy rejections(&dialog, &QDialog::rejected);
    // The casts give the braced list a single element type, without which it would not compile.
    for (QWidget* window : {&plain, static_cast<QWidget*>(&busyWindow), controller.window(), static_cast<QWidget*>(&dialog)})
        window->show();
    // The order is plain, busy window, controller's window, dialog.
    const auto shown = [&] {
        return std::vector<bool>{plain.isVisible(), busyWindow.isVisible(), controller.window()->isVisible(), dialog.isVisible()};
    };
    const Relauncher relauncher;

    // Either refusal, whatever the windows' order, leaves every window open.
    EXPECT_FALSE(relauncher.requestTermination());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    busyWindow.busy = false;
    // The busy window now agrees, so this refusal comes from the controller alone.
    EXPECT_FALSE(relauncher.requestTermination());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    // No controller close and no rejection so far: the windows that would have agreed were not
    // closed and then shown again.
    EXPECT_EQ(controller.closes, 0);
    EXPECT_EQ(rejections.count(), 0);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&dialog, QStringLiteral("open-after-a-refused-termination")).isEmpty());

    controller.busy = false;
    EXPECT_TRUE(relauncher.requestTermination());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(controller.closes, 1);
    // Closing the dialog rejects it exactly once, and the asking before it added nothing.
    EXPECT_EQ(rejections.count(), 1);
}

TEST(Relauncher, TheExecutablePathArrivesIntactAfterTheDelay)
{
    StubApplication stub;
    int terminations = 0;
    Relauncher relauncher;
    relauncher.executablePath = stub.path;
    relauncher.requestTermination = [] { return true; };
    relauncher.terminate = [&] { ++terminations; };
    ASSERT_TRUE(relauncher.relaunch(0.3));
    EXPECT_EQ(terminations, 1);
    // The call has returned well within the 0.3 seconds, so the stub must not have run yet.
    EXPECT_FALSE(QFile::exists(stub.record));
    // The whole path comes back unchanged, and the 0 shows that no piece of it was split off as an
    // argument.
    EXPECT_EQ(stub.recorded(5000), (QStringList{stub.path, "0"}));
}

TEST(Relauncher, ACancelledTerminationStartsNothingAndEndsNothing)
{
    StubApplication stub;
    int terminations = 0;
    Relauncher relauncher;
    relauncher.executablePath = stub.path;
    relauncher.requestTermination = [] { return false; };
    relauncher.terminate = [&] { ++terminations; };
    EXPECT_FALSE(relauncher.relaunch(0));
    EXPECT_EQ(terminations, 0);
    // With a delay of 0 a wrongly started stub would have time to write within 700 milliseconds,
    // so an empty record is meaningful.
    EXPECT_TRUE(stub.recorded(700).isEmpty());
}

TEST(Relauncher, ANonsenseDelayStillRelaunches)
{
    StubApplication stub;
    ASSERT_TRUE(Relauncher::startDelayed(stub.path, -5));
    // value(0) gives an empty string when nothing was recorded, so a failed start fails the
    // comparison instead of indexing out of range.
    EXPECT_EQ(stub.recorded(5000).value(0), stub.path);
}
