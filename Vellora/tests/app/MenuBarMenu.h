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
// user does, saves a grab of it as "<menu>-<state>", closes it with Escape and
// gives whether each of its items showed enabled, by the item's object name.
inline std::map<QString, bool> lookIntoMenu(QWidget* window, const QString& menuName, const QString& state)
{
    std::map<QString, bool> enabled;
    auto* bar = window->findChild<QMenuBar*>();
    auto* menu = window->findChild<QMenu*>(menuName);
    if (!bar || !menu) {
        ADD_FAILURE() << "no menu " << menuName.toStdString();
        return enabled;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!processEventsUntil([&] { return menu->isVisible(); })) {
        ADD_FAILURE() << menuName.toStdString() << " did not open";
        return enabled;
    }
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
