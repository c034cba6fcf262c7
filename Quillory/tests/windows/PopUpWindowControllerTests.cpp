/*
 * Checks how a pop-up controller shows its window, runs it modally and takes it down again.
 * Fixture builds a plain window, puts a ShowCounter on it as an event filter and counts the
 * onDismiss calls. A modal presentWindow() does not return until the window is dismissed, so those
 * tests start a timer first, and its callback acts from within the run. The window's flags, taken
 * before presenting, must be the same after each dismissal.
 */
#include "Quillory/windows/DesktopPopUpWindowController.h"

#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace quillory;

namespace {

// Counts the times its window is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    // A filter sees the event ahead of the window itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning true would stop the event before it reached the window.
        return false;
    }
};

struct Fixture {
    Fixture()
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("KitPopUpWindow"));
        window->setWindowTitle(QStringLiteral("Kit window"));
        // The minimize button is included so that the modal test can see it taken away during the
        // run and given back afterwards.
        window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(new QLabel(QStringLiteral("A window of the kit, shown by its pop-up controller.")));
        window->installEventFilter(&counter);
        // The unique_ptr gives the window up here; from now on it is reached through
        // controller->window().
        controller = std::make_unique<DesktopPopUpWindowController>(window.release());
        controller->onDismiss = [this] { ++dismissals; };
    }

    // Declared before the controller and so destroyed after it, which keeps the counter in place
    // for the controller's whole life.
    ShowCounter counter;
    std::unique_ptr<DesktopPopUpWindowController> controller;
    int dismissals = 0;
};

} // namespace

TEST(PopUpWindowControllerTests, PresentingTwiceShowsOneWindow)
{
    Fixture fixture;
    fixture.controller->presentWindow(false);
    fixture.controller->presentWindow(false);
    // The window is already up, so asking for a modal run changes nothing and returns at once.
    // Nothing is scheduled that could end a run here.
    fixture.controller->presentWindow(true);
    EXPECT_EQ(fixture.counter.shows, 1);
    EXPECT_TRUE(fixture.controller->isPopUp);
    EXPECT_FALSE(fixture.controller->isModal);
    EXPECT_TRUE(fixture.controller->window()->isVisible());
    vellora_testing::saveWindowGrab(fixture.controller->window(), QStringLiteral("front"));
    fixture.controller->dismissWindow();
}

// Tries both ways of closing, each modeless and modal, which makes four rounds with a fixture of
// their own.
TEST(PopUpWindowControllerTests, EveryClosePathTakesTheWindowDownAndCallsOnDismissOnce)
{
    const struct {
        const char* name;
        std::function<void(DesktopPopUpWindowController&)> close;
    } paths[] = {
        {"dismissWindow", [](DesktopPopUpWindowController& controller) { controller.dismissWindow(); }},
        {"close button", [](DesktopPopUpWindowController& controller) { controller.window()->close(); }},
    };
    for (const auto& path : paths) {
        for (const bool modal : {false, true}) {
            Fixture fixture;
            const Qt::WindowFlags before = fixture.controller->window()->windowFlags();
            bool closedInsideTheRun = false;
            if (modal) {
                // Armed before presenting, because presentWindow(true) blocks. Capturing the
                // loop's locals by reference works since they are still alive while the run waits.
                QTimer::singleShot(20, [&] {
                    closedInsideTheRun = true;
                    path.close(*fixture.controller);
                });
            }
            fixture.controller->presentWindow(modal);
            if (!modal)
                path.close(*fixture.controller);
            // True in the modal rounds only if the timer fired before presentWindow() returned.
            EXPECT_EQ(closedInsideTheRun, modal) << path.name;
            EXPECT_EQ(fixture.dismissals, 1) << path.name << " modal " << modal;
            EXPECT_FALSE(fixture.controller->isPopUp) << path.name;
            EXPECT_FALSE(fixture.controller->isModal) << path.name;
            EXPECT_FALSE(fixture.controller->window()->isVisible()) << path.name;
            EXPECT_EQ(fixture.controller->window()->windowFlags(), before) << path.name;
            EXPECT_FALSE(fixture.controller->window()->isModal()) << path.name;
        }
    }
}

TEST(PopUpWindowControllerTests, AModalRunReturnsOnlyAfterDismissalAndGivesTheFlagsBack)
{
    Fixture fixture;
    QWidget& window = *fixture.controller->window();
    const Qt::WindowFlags before = window.windowFlags();
    // Starts as the opposite of what is expected, so a callback that never ran cannot pass for a
    // success.
    bool minimizableWhileUp = true;
    bool secondPresentReturned = false;
    bool dismissed = false;
    QTimer::singleShot(20, [&] {
        minimizableWhileUp = window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(window.isModal());
        vellora_testing::saveWindowGrab(&window, QStringLiteral("modal"));
        // A second modal presentation starts no second run.
        fixture.controller->presentWindow(true);
        secondPresentReturned = true;
        // The dismissal waits for a second timer, so the nested presentWindow(true) has to return
        // first; had it started a run of its own, this timer would not be armed.
        QTimer::singleShot(20, [&] {
            dismissed = true;
            fixture.controller->dismissWindow();
        });
    });
    fixture.controller->presentWindow(true);
    EXPECT_TRUE(dismissed) << "the presenting call waited for the dismissal";
    EXPECT_TRUE(secondPresentReturned);
    EXPECT_FALSE(minimizableWhileUp);
    EXPECT_EQ(window.windowFlags(), before);
    EXPECT_FALSE(window.isModal());
    // Changing a visible widget's window flags hides it in Qt, so a count of 1 also shows that the
    // flags were not switched with the window up.
    EXPECT_EQ(fixture.counter.shows, 1);
    EXPECT_EQ(fixture.dismissals, 1);

    // Presented again after a dismissal, it comes up again.
    fixture.controller->presentWindow(false);
    EXPECT_TRUE(window.isVisible());
    fixture.controller->dismissWindow();
    EXPECT_EQ(fixture.dismissals, 2);
}

// With nothing up, dismissing must not report a dismissal. A controller without a window must also
// return from a modal presentation, since there is nothing a user could close to end the run.
TEST(PopUpWindowControllerTests, NothingHappensWithoutAWindowOrWhenNotUp)
{
    Fixture fixture;
    fixture.controller->dismissWindow();
    EXPECT_EQ(fixture.dismissals, 0);
    EXPECT_EQ(fixture.counter.shows, 0);

    DesktopPopUpWindowController empty;
    int dismissals = 0;
    empty.onDismiss = [&] { ++dismissals; };
    empty.presentWindow(true);
    EXPECT_FALSE(empty.isPopUp);
    empty.dismissWindow();
    EXPECT_EQ(dismissals, 0);
}
