/*
 * Puts one button of each kind into a shown window and presses it through Qt's accessibility
 * interface, to tell the kinds whose menu opens from the one whose press is an ordinary click. The
 * table builds the three opening kinds, a loop runs the show-menu action on them in turn, and the
 * delayed tool button is checked apart at the end. The call to install() comes first, before an
 * accessible interface is asked for.
 */
#include "Platform/appkit/MenuButtonAccessible.h"

#include "testing/AccessibleShowMenu.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The menu is made a child of the button, so it goes away with the button and findChild() can find
// it again without a pointer being handed along.
QToolButton* toolButton(QWidget* parent, QToolButton::ToolButtonPopupMode mode)
{
    auto* button = new QToolButton(parent);
    button->setPopupMode(mode);
    button->setMenu(new QMenu(button));
    button->menu()->addAction(QStringLiteral("Item"));
    button->setText(QStringLiteral("Tool"));
    return button;
}

TEST(MenuButtonAccessible, EveryButtonThatPopsItsMenuOnPressOpensItByShowMenuAfterTheCall)
{
    platform::MenuButtonAccessible::install();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    const struct {
        const char* kind;
        std::function<QAbstractButton*()> make;
    } cases[] = {
        {"push button", [&] {
             auto* button = new QPushButton(&window);
             button->setMenu(new QMenu(button));
             button->menu()->addAction(QStringLiteral("Item"));
             button->setText(QStringLiteral("Push"));
             return button;
         }},
        {"instant pop-up", [&] { return toolButton(&window, QToolButton::InstantPopup); }},
        {"menu-button pop-up", [&] { return toolButton(&window, QToolButton::MenuButtonPopup); }},
    };
    std::vector<QAbstractButton*> buttons;
    for (const auto& entry : cases) {
        buttons.push_back(entry.make());
        layout->addWidget(buttons.back());
    }
    QAbstractButton* delayed = toolButton(&window, QToolButton::DelayedPopup);
    layout->addWidget(delayed);
    window.show();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("menu-buttons")).isEmpty());

    for (std::size_t index = 0; index < std::size(cases); ++index) {
        QAbstractButton* button = buttons[index];
        QMenu* menu = button->findChild<QMenu*>();
        EXPECT_TRUE(vellora_testing::showsMenuByAccessibleAction(*button, *menu)) << cases[index].kind;
        // The menu is closed before the next button's turn, so that no earlier pop-up is still
        // open when the next one is tried.
        menu->close();
    }
    // A press there clicks the button; its menu waits for a held press.
    QSignalSpy clicked(delayed, &QAbstractButton::clicked);
    QAccessible::queryAccessibleInterface(delayed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click may come only after doAction() has returned, so the event loop runs until the spy
    // has counted it.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return clicked.count() == 1; }));
    EXPECT_FALSE(delayed->findChild<QMenu*>()->isVisible());
}

} // namespace
