/*
 * Exercises how an action without a target finds its receiver: from the focused widget through its
 * parents and window to the window's controller, and last to the application delegate. Small
 * receiver classes append "object.method" to a shared log, so a test can tell from the log who ran
 * and in which order. The fixture builds that chain in a real, active window, because the route
 * starts from the focus. Later tests add menus, shortcuts, accessibility presses and a second
 * window, and the last ones cover closing.
 */
#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/ResponderChain.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/TextFieldUndo.h"
#include "Platform/appkit/WindowController.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeySequence>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using Log = QStringList;

// Implements just editAction, so "shared" has to pass it by and reach the panel. The log is held
// by reference here and in the other receivers, and must outlive them.
class FocusedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusedEdit(Log& log_) : log(log_) { setObjectName(QStringLiteral("edit")); }
    Q_INVOKABLE void editAction(QObject*) { log.append(QStringLiteral("edit.editAction")); }

private:
    Log& log;
};

// The nearest object to the edit that implements "shared"; the window, the controller and the
// delegate implement it too, which shows that the search stops at the first one.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(Log& log_) : log(log_) { setObjectName(QStringLiteral("panel")); }
    Q_INVOKABLE void shared(QObject*) { log.append(QStringLiteral("panel.shared")); }

private:
    Log& log;
};

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(Log& log_) : log(log_) { setObjectName(QStringLiteral("ResponderWindow")); }
    Q_INVOKABLE void shared(QObject*) { log.append(QStringLiteral("window.shared")); }
    // Takes no sender, unlike the other actions, so the router must also find and call a method
    // without an argument.
    Q_INVOKABLE void windowAction() { log.append(QStringLiteral("window.windowAction")); }

private:
    Log& log;
};

// Stands at the end of the window's own chain and decides both whether its items are valid and
// whether its window may close. The tests steer those answers through the public fields.
class Controller : public platform::WindowController {
    Q_OBJECT
public:
    Controller(QWidget* window, Log& log_) : platform::WindowController(window), log(log_) { setObjectName(QStringLiteral("controller")); }
    Q_INVOKABLE void shared(QObject*) { log.append(QStringLiteral("controller.shared")); }
    // The sender's name goes into the log, so a test can check that the object that caused the
    // action was handed on. A null sender is logged as "none".
    Q_INVOKABLE void controllerAction(QObject* sender) { log.append(QStringLiteral("controller.controllerAction from ") + (sender ? sender->objectName() : QStringLiteral("none"))); }
    Q_INVOKABLE void refusedAction(QObject*) { log.append(QStringLiteral("controller.refusedAction")); }
    Q_INVOKABLE void switchedAction(QObject*) { log.append(QStringLiteral("controller.switchedAction")); }
    Q_INVOKABLE void undo(QObject*) { log.append(QStringLiteral("controller.undo")); }
    Q_INVOKABLE void redo(QObject*) { log.append(QStringLiteral("controller.redo")); }
    // Called with the item that is about to be shown or run. "switchedAction", "undo" and "redo"
    // follow the flags, "refusedAction" is never valid, and everything else is, including an item
    // that is not a RoutedAction.
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item)
    {
        const auto* routed = qobject_cast<platform::RoutedAction*>(item);
        if (routed && routed->action() == "switchedAction")
            return switchedOn;
        if (routed && (routed->action() == "undo" || routed->action() == "redo"))
            return canUndoAndRedo;
        return !routed || routed->action() != "refusedAction";
    }

    bool allowClose = true;
    bool switchedOn = false;
    bool canUndoAndRedo = true;
    // Counts the closes that really happen, so a refused close or a mere question must leave it at
    // 0.
    int willCloseCount = 0;

protected:
    bool windowShouldClose() override { return allowClose; }
    void windowWillClose() override { ++willCloseCount; }

private:
    Log& log;
};

// Is in no window's chain: it is reached as the application delegate after the controller, or as
// an explicit target.
class Delegate : public QObject {
    Q_OBJECT
public:
    explicit Delegate(Log& log_) : log(log_) { setObjectName(QStringLiteral("delegate")); }
    Q_INVOKABLE void shared(QObject*) { log.append(QStringLiteral("delegate.shared")); }
    Q_INVOKABLE void delegateAction(QObject*) { log.append(QStringLiteral("delegate.delegateAction")); }

private:
    Log& log;
};

// Has no place in the chain until a test inserts it. It implements "shared", so once it stands
// before the panel it takes that action away from it.
class Helper : public QObject {
    Q_OBJECT
public:
    explicit Helper(Log& log_) : log(log_) { setObjectName(QStringLiteral("helper")); }
    Q_INVOKABLE void shared(QObject*) { log.append(QStringLiteral("helper.shared")); }

private:
    Log& log;
};

// A shown, active window: edit (focused) in panel in window, with a controller,
// and an application delegate.
class ResponderChainTest : public testing::Test {
protected:
    // The order matters: the controller needs a finished window, the window must be active before
    // a child can hold the application's focus, and the focus on the edit is what the chain starts
    // from.
    void SetUp() override
    {
        window = new Window(log);
        auto* layout = new QVBoxLayout(window);
        panel = new Panel(log);
        layout->addWidget(panel);
        auto* panelLayout = new QVBoxLayout(panel);
        edit = new FocusedEdit(log);
        panelLayout->addWidget(edit);
        controller = std::make_unique<Controller>(window, log);
        delegate = std::make_unique<Delegate>(log);
        platform::ResponderChain::setApplicationDelegate(delegate.get());
        window->resize(300, 120);
        controller->showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        edit->setFocus();
    }

    void TearDown() override
    {
        // The delegate is taken out of the chain while it still exists, since the fixture's own
        // member destroys it only later. Resetting the controller also ends the window it owns,
        // and with it the panel and the edit.
        platform::ResponderChain::setApplicationDelegate(nullptr);
        controller.reset();
    }

    // Declared first and so destroyed last: the receivers below refer to it until they are gone.
    Log log;
    Window* window = nullptr;
    Panel* panel = nullptr;
    FocusedEdit* edit = nullptr;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<Delegate> delegate;
};

TEST_F(ResponderChainTest, AnActionWithoutTargetReachesTheNearestImplementer)
{
    // One action for each link of the chain, from the focus outward. "shared" is the telling row:
    // four of the five objects implement it, and only the panel, the nearest, may run it.
    const struct {
        const char* action;
        QString ran;
    } cases[] = {
        {"editAction", QStringLiteral("edit.editAction")},
        {"shared", QStringLiteral("panel.shared")},
        {"windowAction", QStringLiteral("window.windowAction")},
        {"controllerAction", QStringLiteral("controller.controllerAction from sender")},
        {"delegateAction", QStringLiteral("delegate.delegateAction")},
    };
    QObject sender;
    sender.setObjectName(QStringLiteral("sender"));
    for (const auto& entry : cases) {
        log.clear();
        EXPECT_TRUE(platform::ActionRouter::sendAction(entry.action, nullptr, &sender)) << entry.action;
        // Comparing the whole list also proves that nobody else ran: a second receiver would make
        // it two entries long.
        EXPECT_EQ(log, QStringList{entry.ran}) << entry.action;
    }
    log.clear();
    EXPECT_FALSE(platform::ActionRouter::sendAction("nobodysAction", nullptr, &sender));
    EXPECT_TRUE(log.isEmpty());

    // A target takes the action itself, or nobody does.
    EXPECT_TRUE(platform::ActionRouter::sendAction("shared", delegate.get(), &sender));
    EXPECT_EQ(log, QStringList{QStringLiteral("delegate.shared")});
    // The window implements windowAction and is in the chain, yet it is not asked, because an
    // explicit target turns the search off.
    EXPECT_FALSE(platform::ActionRouter::sendAction("windowAction", delegate.get(), &sender));

    vellora_testing::saveWindowGrab(window, QStringLiteral("focused-edit"));
}

TEST_F(ResponderChainTest, TheChainRunsFromTheFocusThroughTheWindowToItsController)
{
    const std::vector<QObject*> expected{edit, panel, window, controller.get()};
    EXPECT_EQ(platform::ResponderChain::chain(edit), expected);
    EXPECT_EQ(platform::ResponderChain::firstResponder(), edit);
    // chain() ends at the controller; the application delegate is added only by actionChain(), the
    // one that actions without a target follow.
    auto withDelegate = expected;
    withDelegate.push_back(delegate.get());
    EXPECT_EQ(platform::ResponderChain::actionChain(), withDelegate);
}

TEST_F(ResponderChainTest, AnInsertedNextResponderIsConsultedOnceAndCanBeRemoved)
{
    Helper helper(log);
    platform::ResponderChain::insertNextResponder(edit, &helper);
    // The repeat must change nothing. A second link to the same helper would list it twice or make
    // the chain run in a circle.
    platform::ResponderChain::insertNextResponder(edit, &helper);
    const std::vector<QObject*> spliced{edit, &helper, panel, window, controller.get()};
    EXPECT_EQ(platform::ResponderChain::chain(edit), spliced);
    // The helper now stands between the edit and the panel, so it takes "shared" before the panel
    // can. Without a sender the action is still delivered.
    EXPECT_TRUE(platform::ActionRouter::sendAction("shared", nullptr, nullptr));
    EXPECT_EQ(log, QStringList{QStringLiteral("helper.shared")});

    // Only the next responder itself can be removed.
    platform::ResponderChain::removeNextResponder(edit, panel);
    EXPECT_EQ(platform::ResponderChain::chain(edit), spliced);
    platform::ResponderChain::removeNextResponder(edit, &helper);
    const std::vector<QObject*> restored{edit, panel, window, controller.get()};
    EXPECT_EQ(platform::ResponderChain::chain(edit), restored);
}

TEST_F(ResponderChainTest, ADestroyedInsertedResponderEndsNoChainItDoesNotBelongTo)
{
    auto helper = std::make_unique<Helper>(log);
    platform::ResponderChain::insertNextResponder(panel, helper.get());
    // The helper dies while the panel still links to it. A link kept by address alone could be
    // taken for one of a later object that gets the same memory.
    helper.reset();
    // The panel's link now leads nowhere; a new object is not linked by accident.
    Helper another(log);
    EXPECT_EQ(platform::ResponderChain::nextResponder(&another), nullptr);
    // Clears the dead link, so that nothing of it is left for the teardown or a later test.
    platform::ResponderChain::setNextResponder(panel, nullptr);
}

TEST_F(ResponderChainTest, MenuItemsAreValidatedThroughTheChainAndADisabledItemNeverRuns)
{
    QMenu menu;
    // Three outcomes are set side by side: a receiver that agrees, a receiver that refuses, and no
    // receiver at all. The last two both show as disabled.
    auto* allowed = new platform::RoutedAction(QStringLiteral("Allowed"), "controllerAction", &menu);
    allowed->setObjectName(QStringLiteral("allowed"));
    auto* refused = new platform::RoutedAction(QStringLiteral("Refused"), "refusedAction", &menu);
    auto* orphan = new platform::RoutedAction(QStringLiteral("Orphan"), "nobodysAction", &menu);
    menu.addAction(allowed);
    menu.addAction(refused);
    menu.addAction(orphan);
    platform::RoutedAction::validateMenu(&menu);
    EXPECT_TRUE(allowed->isEnabled());
    EXPECT_FALSE(refused->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());

    refused->trigger();
    // Even when something enabled it by hand, triggering validates first.
    refused->setEnabled(true);
    refused->trigger();
    allowed->trigger();
    // One entry stands for three triggers: neither press of the refused item got through, not even
    // the one after setEnabled(true).
    EXPECT_EQ(log, QStringList{QStringLiteral("controller.controllerAction from allowed")});
}

TEST_F(ResponderChainTest, AnItemActsByEveryRouteWheneverItIsValidAndShowsDisabledOnlyInItsOpenMenu)
{
    auto* bar = new QMenuBar(window);
    bar->show();
    QMenu* menu = bar->addMenu(QStringLiteral("Menu"));
    menu->setObjectName(QStringLiteral("routedMenu"));
    auto* item = new platform::RoutedAction(QStringLiteral("Switched"), "switchedAction", menu);
    // A key the focused line edit leaves to the window.
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F7));
    menu->addAction(item);
    // Called once, before the first opening; the menu is then expected to check its items at each
    // later popup() without another call.
    platform::RoutedAction::validateBeforeShowing(menu);
    // Taken once and used for both routes, while the menu is closed as well as open, as a client
    // on the accessibility bus would hold it.
    QAccessibleInterface* menuOnTheBus = QAccessible::queryAccessibleInterface(menu);
    ASSERT_TRUE(menuOnTheBus);
    ASSERT_EQ(menuOnTheBus->childCount(), 1);
    QAccessibleActionInterface* itemOnTheBus = menuOnTheBus->child(0)->actionInterface();
    ASSERT_TRUE(itemOnTheBus);

    const struct {
        const char* route;
        std::function<void()> press;
    } routes[] = {
        {"shortcut", [&] { QTest::keyClick(window, Qt::Key_F7, Qt::ControlModifier); }},
        {"accessibility press", [&] { itemOnTheBus->doAction(QAccessibleActionInterface::pressAction()); }},
    };
    // Counts the runs since the log was last cleared, so the figures below start from 0 for each
    // route.
    const auto runs = [&] { return log.count(QStringLiteral("controller.switchedAction")); };
    bool grabbed = false;
    for (const auto& row : routes) {
        SCOPED_TRACE(row.route);
        controller->switchedOn = false;
        log.clear();
        // Opening the menu while the item is invalid leaves it shown as disabled. The presses
        // after the menu has closed must not be held back by that state.
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_FALSE(item->isEnabled()) << "the open menu shows what may not run";
        if (!grabbed)
            grabbed = !vellora_testing::saveWindowGrab(menu, QStringLiteral("invalid-item")).isEmpty();
        menu->hide();
        // The shortcut is delivered through the active window, so the test waits until the window
        // is that again after the pop-up.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // The flag goes off, on, off, on with one press at each step, so the runs go 0, 1, 1, 2. A
        // validity remembered from the press before would fail at one of the changes.
        row.press();
        EXPECT_EQ(runs(), 0);
        controller->switchedOn = true;
        row.press();
        EXPECT_EQ(runs(), 1) << "valid when pressed, after a press while invalid";
        controller->switchedOn = false;
        row.press();
        EXPECT_EQ(runs(), 1);
        controller->switchedOn = true;
        row.press();
        EXPECT_EQ(runs(), 2);
    }
    EXPECT_TRUE(grabbed);
}

// Through the accessibility bus an item or control of a window that is not
// the key one is pressed without the window coming forward: it acts in its
// own window, and shows there whether it may.
TEST_F(ResponderChainTest, ItemsAndControlsOfAWindowBehindTheKeyOneActInTheirOwnWindow)
{
    auto* bar = new QMenuBar(window);
    QMenu* menu = bar->addMenu(QStringLiteral("Menu"));
    auto* item = new platform::RoutedAction(QStringLiteral("Switched"), "switchedAction", menu);
    menu->addAction(item);
    platform::RoutedAction::validateBeforeShowing(menu);
    // Has the panel as parent, which is how its item is tied to the window behind. As a local it
    // is destroyed before the teardown destroys the panel.
    QMenu context(panel);
    auto* contextItem = new platform::RoutedAction(QStringLiteral("Context"), "controllerAction", &context);
    contextItem->setObjectName(QStringLiteral("contextItem"));
    context.addAction(contextItem);
    auto* button = new QPushButton(QStringLiteral("Act"), panel);
    button->setObjectName(QStringLiteral("button"));
    QObject::connect(button, &QPushButton::clicked, [button] { platform::ActionRouter::sendAction("controllerAction", nullptr, button); });

    // A log of its own tells the two windows apart. It is declared before the front controller,
    // which refers to it and so must be destroyed first.
    Log frontLog;
    // The controller owns its window.
    auto* front = new Window(frontLog);
    Controller frontController(front, frontLog);
    // The two controllers give opposite answers: the front one would allow the item, the one
    // behind refuses it. An item validated in the wrong window would show up as enabled.
    frontController.switchedOn = true;
    front->resize(300, 120);
    frontController.showWindow();
    front->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    controller->switchedOn = false;

    QAccessibleInterface* itemOnTheBus = QAccessible::queryAccessibleInterface(menu)->child(0);
    const auto press = [](QAccessibleInterface* on) { on->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };
    EXPECT_FALSE(item->isValid());
    EXPECT_TRUE(itemOnTheBus->state().disabled) << "its menu closed, the bus is told it may not act";
    // Pressed while invalid, this must leave no trace; the log below has three entries for four
    // presses.
    press(itemOnTheBus);
    controller->switchedOn = true;
    EXPECT_FALSE(itemOnTheBus->state().disabled);
    press(itemOnTheBus);
    press(QAccessible::queryAccessibleInterface(&context)->child(0));
    press(QAccessible::queryAccessibleInterface(button));
    // A button pressed on the bus shows its press before it clicks.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(log, (QStringList{QStringLiteral("controller.switchedAction"), QStringLiteral("controller.controllerAction from contextItem"),
                       QStringLiteral("controller.controllerAction from button")}))
        << log.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(frontLog.isEmpty());
    EXPECT_TRUE(front->isActiveWindow()) << "nothing brought the window behind forward";

    // An item both windows hold acts in the key one.
    platform::RoutedAction shared(QStringLiteral("Shared"), "controllerAction");
    shared.setObjectName(QStringLiteral("shared"));
    window->addAction(&shared);
    front->addAction(&shared);
    shared.trigger();
    EXPECT_EQ(frontLog, QStringList{QStringLiteral("controller.controllerAction from shared")});
}

// A focused text field takes Undo and Redo, by its menu item and by its key,
// only while it has typing of its own for them; else the window's undo takes
// them, and the item's enabled state follows the one that will.
TEST_F(ResponderChainTest, UndoAndRedoGoToTheWindowWhileTheFocusedFieldHasNoTypingOfItsOwn)
{
    auto* bar = new QMenuBar(window);
    bar->show();
    QMenu* menu = bar->addMenu(QStringLiteral("Edit"));
    auto* undo = new platform::RoutedAction(QStringLiteral("Undo"), "undo", menu);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    auto* redo = new platform::RoutedAction(QStringLiteral("Redo"), "redo", menu);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    menu->addActions({undo, redo});
    auto* box = new QSpinBox;
    box->setObjectName(QStringLiteral("box"));
    // The default maximum of a spin box is 99, which would not let the test type 123.
    box->setMaximum(999);
    panel->layout()->addWidget(box);
    box->show();

    const struct {
        const char* route;
        std::function<void(QWidget& field, platform::RoutedAction& item)> press;
    } routes[] = {
        {"item", [](QWidget&, platform::RoutedAction& item) { item.trigger(); }},
        {"key", [](QWidget& field, platform::RoutedAction& item) {
            QTest::keyClick(&field, item.shortcut()[0].key(), item.shortcut()[0].keyboardModifiers());
        }},
    };
    // The spin box takes the focus and the keys while the text lives in the line edit inside it,
    // so the two are kept apart. For the plain edit they are the same object.
    const struct {
        QWidget* control;
        QLineEdit* editor;
    } fields[] = {
        {edit, edit},
        {box, box->findChild<QLineEdit*>()},
    };
    for (const auto& route : routes) {
        for (const auto& field : fields) {
            SCOPED_TRACE(std::string(route.route) + " in " + field.control->objectName().toStdString());
            // Both fields start each round at 12. Text set by the program is not typing, so the
            // field must have nothing of its own to undo at this point.
            edit->setText(QStringLiteral("12"));
            box->setValue(12);
            field.control->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field.control);
            log.clear();
            controller->canUndoAndRedo = false;
            // The window's answer decides here, because the untouched field does not claim the
            // action. With the flag off, the item has no valid receiver.
            EXPECT_FALSE(undo->isValid()) << "the window's undo, which has nothing to undo, would take it";
            controller->canUndoAndRedo = true;
            route.press(*field.control, *undo);
            EXPECT_EQ(log, QStringList{QStringLiteral("controller.undo")}) << "an untouched field";

            log.clear();
            // The cursor goes behind "12" and drops any selection made on taking the focus, so
            // that typing 3 gives 123 instead of replacing the text.
            QTest::keyClick(field.control, Qt::Key_End);
            QTest::keyClicks(field.control, QStringLiteral("3"));
            ASSERT_EQ(field.editor->text(), QStringLiteral("123"));
            // With the window's undo refused, the item can be valid only because the field now has
            // typing to undo.
            controller->canUndoAndRedo = false;
            EXPECT_TRUE(undo->isValid()) << "the field would take it";
            route.press(*field.control, *undo);
            EXPECT_EQ(field.editor->text(), QStringLiteral("12")) << "the typing is undone first";
            route.press(*field.control, *redo);
            EXPECT_EQ(field.editor->text(), QStringLiteral("123"));
            // Undo and redo both stayed in the field, 123 to 12 and back to 123, so the controller
            // has heard of neither.
            EXPECT_TRUE(log.isEmpty());
            controller->canUndoAndRedo = true;
            // The field's redo is used up, so the same press now passes on to the controller and
            // leaves the text alone.
            route.press(*field.control, *redo);
            EXPECT_EQ(log, QStringList{QStringLiteral("controller.redo")}) << "the field has nothing left to redo";
            EXPECT_EQ(field.editor->text(), QStringLiteral("123"));

            // Typing committed is the window's edit.
            log.clear();
            // The selection starts at 3 and runs back by 2, so it covers "23" and leaves the
            // cursor at its left end, at 1. A selection restored in the usual direction would put
            // the cursor at 3 and be noticed.
            field.editor->setSelection(3, -2);
            platform::TextFieldUndo::commitTyping(*field.editor);
            EXPECT_EQ(field.editor->selectedText(), QStringLiteral("23")) << "the selection stays as it was";
            EXPECT_EQ(field.editor->cursorPosition(), 1);
            // After the commit the field has no typing left of its own: the undo goes to the
            // controller and the text stays 123, where an undo inside the field would have made it
            // 12.
            route.press(*field.control, *undo);
            EXPECT_EQ(log, QStringList{QStringLiteral("controller.undo")});
            EXPECT_EQ(field.editor->text(), QStringLiteral("123"));
        }
    }
}

TEST_F(ResponderChainTest, TheChainCanBePrinted)
{
    // inspect() writes to standard output, so the text is captured from there. Five lines are
    // expected: a heading and the four objects of the edit's chain, without the application
    // delegate.
    testing::internal::CaptureStdout();
    platform::ResponderChain::inspect(edit);
    const QStringList lines = QString::fromStdString(testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Responder chain :"));
    const QStringList names{QStringLiteral("\"edit\""), QStringLiteral("\"panel\""), QStringLiteral("\"ResponderWindow\""), QStringLiteral("\"controller\"")};
    for (int index = 0; index < names.size(); ++index) {
        EXPECT_TRUE(lines[index + 1].startsWith(QStringLiteral("- "))) << lines[index + 1].toStdString();
        EXPECT_TRUE(lines[index + 1].contains(names[index])) << lines[index + 1].toStdString();
    }
}

TEST_F(ResponderChainTest, EveryCloseButTheControllersOwnAsksTheController)
{
    controller->allowClose = false;
    // A close of the window itself and performClose() both ask the controller, and its refusal
    // keeps the window open and the count at 0.
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->willCloseCount, 0);
    controller->performClose();
    EXPECT_TRUE(window->isVisible());

    // The controller's own close() goes ahead although allowClose is still false, and announces
    // the close exactly once.
    controller->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(controller->willCloseCount, 1);
}

TEST_F(ResponderChainTest, AskingWhetherAWindowMayCloseClosesNothing)
{
    // Both answers are tried on one visible window; a question that really closed it would show in
    // the visibility or in the count.
    controller->allowClose = false;
    EXPECT_FALSE(platform::WindowController::mayClose(window));
    controller->allowClose = true;
    EXPECT_TRUE(platform::WindowController::mayClose(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(controller->willCloseCount, 0);

    // A dialog answers a close by rejecting itself: asking it must not.
    QDialog dialog;
    dialog.show();
    QSignalSpy rejections(&dialog, &QDialog::rejected);
    // No controller is attached to this dialog, and the answer is yes. The spy would catch a
    // rejection even if the dialog were shown again afterwards.
    EXPECT_TRUE(platform::WindowController::mayClose(&dialog));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rejections.count(), 0);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&dialog, QStringLiteral("open-after-asking")).isEmpty());
}

} // namespace

#include "ResponderChainTests.moc"
