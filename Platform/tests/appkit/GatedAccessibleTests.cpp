/*
 * Drives controls through Qt's accessibility interfaces, as assistive technology does, and checks
 * that they react when nothing blocks them and stay still when disabled or behind a sheet. The
 * fixture builds a window with the controls, and routes() pairs each one with a way to reach it
 * and a way to see that it reacted. The tests walk that list. A refusal can only be shown by
 * waiting and seeing no change, so those tests let events run for a while before they check.
 */
#include "Platform/appkit/Sheet.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using vellora_testing::processEventsUntil;

namespace {

// One control of each kind in a window, each reached as assistive technology
// reaches it: by its interface's own action, value or text.
class GatedAccessibleTest : public testing::Test {
protected:
    GatedAccessibleTest()
    {
        window.setObjectName(QStringLiteral("GatedControls"));
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(button);
        layout->addWidget(check);
        layout->addWidget(segment);
        layout->addWidget(slider);
        layout->addWidget(spinBox);
        layout->addWidget(field);
        // The window takes ownership of the content widget and, with it, of the controls the
        // layout has placed there, so none is deleted by hand.
        window.setCentralWidget(content);
        // Only a checkable button offers the toggle action and has a checked state to look at.
        segment->setCheckable(true);
        // The ranges must contain the values the routes send, 90 here and 9 for the spin box. Both
        // differ from the starting value 0, so a change is visible.
        slider->setRange(0, 100);
        spinBox->setRange(0, 100);
        // A menu of the menu bar that has not opened: its items are still on the bus.
        menu = window.menuBar()->addMenu(QStringLiteral("Frames"));
        item = menu->addAction(QStringLiteral("Keep One Frame in 2"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++presses; });
        QObject::connect(item, &QAction::triggered, [this] { ++triggers; });
        window.show();
    }

    // `taken` must be false before `send` is called, or a refusal could not be told from an
    // effect. The fixture is new for each test, so counters, values and check marks start out
    // unset.
    struct Route {
        const char* control;
        // The widget that gets disabled; for the menu item this is its menu, not the action.
        QWidget* widget;
        std::function<void()> send;
        std::function<bool()> taken;
    };

    std::vector<Route> routes()
    {
        // Copied into the routes by [=], since they run after this method has returned.
        const auto press = [](QObject* object, const QString& action) {
            QAccessible::queryAccessibleInterface(object)->actionInterface()->doAction(action);
        };
        return {
            {"button", button, [=, this] { press(button, QAccessibleActionInterface::pressAction()); }, [this] { return presses > 0; }},
            {"check box", check, [=, this] { press(check, QAccessibleActionInterface::toggleAction()); }, [this] { return check->isChecked(); }},
            {"segment", segment, [=, this] { press(segment, QAccessibleActionInterface::toggleAction()); }, [this] { return segment->isChecked(); }},
            {"slider", slider, [this] { QAccessible::queryAccessibleInterface(slider)->valueInterface()->setCurrentValue(90); },
                [this] { return slider->value() == 90; }},
            {"spin box", spinBox, [this] { QAccessible::queryAccessibleInterface(spinBox)->valueInterface()->setCurrentValue(9); },
                [this] { return spinBox->value() == 9; }},
            {"field", field,
                [this] { QAccessible::queryAccessibleInterface(field)->editableTextInterface()->replaceText(0, 0, QStringLiteral("Ann")); },
                [this] { return field->text() == QStringLiteral("Ann"); }},
            {"menu item", menu,
                [this] {
                    // The menu's first child stands for its only action, and is reached here
                    // without the menu having been opened.
                    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(menu)->child(0);
                    shown->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                },
                [this] { return triggers > 0; }},
        };
    }

    QMainWindow window;
    QPushButton* button = new QPushButton(QStringLiteral("Export"));
    QCheckBox* check = new QCheckBox(QStringLiteral("Flip Vertical"));
    QToolButton* segment = new QToolButton;
    QSlider* slider = new QSlider(Qt::Horizontal);
    QSpinBox* spinBox = new QSpinBox;
    QLineEdit* field = new QLineEdit;
    QMenu* menu = nullptr;
    QAction* item = nullptr;
    int presses = 0;
    int triggers = 0;
};

TEST_F(GatedAccessibleTest, EveryKindOfControlTakesTheBusWhenNothingBlocksIt)
{
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.control);
        route.send();
        // A press may take effect only once the event loop turns, so the result is awaited rather
        // than checked at once.
        EXPECT_TRUE(processEventsUntil(route.taken));
    }
}

TEST_F(GatedAccessibleTest, DisabledControlsRefuseTheBus)
{
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.control);
        route.widget->setEnabled(false);
        route.send();
        // The condition never holds, so the whole wait passes and a delayed reaction would still
        // be noticed.
        processEventsUntil([] { return false; }, 250);
        EXPECT_FALSE(route.taken());
    }
}

TEST_F(GatedAccessibleTest, NoControlOfTheWindowTakesTheBusBehindASheet)
{
    auto* sheet = new QDialog;
    platform::Sheet::begin(sheet, &window);
    // The routes mean something only once the sheet is attached, so the test stops here if it is
    // not.
    ASSERT_TRUE(processEventsUntil([&] { return platform::Sheet::attachedSheet(&window) == sheet; }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("behind-sheet")).isEmpty());
    for (const Route& route : routes()) {
        SCOPED_TRACE(route.control);
        route.send();
        processEventsUntil([] { return false; }, 250);
        EXPECT_FALSE(route.taken());
    }

    // The sheet's own controls and, once it ends, the window's take the bus again.
    auto* onSheet = new QCheckBox(sheet);
    // A child of the sheet itself, so the block on the window behind does not cover it.
    QAccessible::queryAccessibleInterface(onSheet)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(onSheet->isChecked());
    platform::Sheet::end(sheet, 0);
    ASSERT_TRUE(processEventsUntil([&] { return !platform::Sheet::attachedSheet(&window); }));
    // Each call of routes() builds a new list, but its entries act on the same fixture members.
    // The first is the push button, whose press count is still 0 because the sheet kept the
    // earlier press out.
    routes().front().send();
    EXPECT_TRUE(processEventsUntil(routes().front().taken));
}

} // namespace
