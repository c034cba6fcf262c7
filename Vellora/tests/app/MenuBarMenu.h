#pragma once

#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <map>

namespace vellora_testing {

// Opens the window's menu of that object name with a click on its title, as a
// user does; null, with a failure noted, when it did not open.
inline QMenu* openMenu(QWidget* window, const QString& menuName)
{
    auto* bar = window->findChild<QMenuBar*>();
    auto* menu = window->findChild<QMenu*>(menuName);
    if (!bar || !menu) {
        ADD_FAILURE() << "no menu " << menuName.toStdString();
        return nullptr;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!processEventsUntil([&] { return menu->isVisible(); })) {
        ADD_FAILURE() << menuName.toStdString() << " did not open";
        return nullptr;
    }
    return menu;
}

// Opens the window's menu of that object name and clicks its item of that
// object name; false when the item was not there to click or the window did
// not become active again.
inline bool chooseFromMenu(QWidget* window, const QString& menuName, const QString& itemName)
{
    QMenu* menu = openMenu(window, menuName);
    QAction* item = menu ? menu->findChild<QAction*>(itemName) : nullptr;
    if (!item) {
        ADD_FAILURE() << "no item " << itemName.toStdString();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    if (!processEventsUntil([&] { return !menu->isVisible(); }))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Opens the window's menu of that object name, saves a grab of it as
// "<menu>-<state>", closes it with Escape and gives whether each of its items
// showed enabled, by the item's object name.
inline std::map<QString, bool> lookIntoMenu(QWidget* window, const QString& menuName, const QString& state)
{
    std::map<QString, bool> enabled;
    QMenu* menu = openMenu(window, menuName);
    if (!menu)
        return enabled;
    for (const QAction* item : menu->actions()) {
        if (!item->isSeparator())
            enabled[item->objectName()] = item->isEnabled();
    }
    EXPECT_FALSE(saveWindowGrab(menu, state).isEmpty());
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !menu->isVisible(); }));
    return enabled;
}

} // namespace vellora_testing
