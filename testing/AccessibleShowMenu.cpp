/*
 * Triggers a button's ShowMenu action through its accessible interface and detects whether the
 * call blocks. A timer queued beforehand can fire during the call only if something inside it runs
 * an event loop. Once the call has returned, the function waits for the menu and checks its place
 * among the button's accessible children.
 */
#include "testing/AccessibleShowMenu.h"

#include "testing/EventLoop.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>

namespace vellora_testing {

testing::AssertionResult showsMenuByAccessibleAction(QAbstractButton& button, QMenu& menu)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&button);
    if (!shown || !shown->actionInterface() || !shown->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()))
        return testing::AssertionFailure() << "the button offers no ShowMenu";
    bool returned = false;
    bool loopRanInsideTheCall = false;
    // A menu that runs its own loop inside doAction would hold the call; the timer fires in that
    // loop, and closing the menu lets doAction return.
    QTimer::singleShot(0, &menu, [&] {
        if (returned)
            return;
        loopRanInsideTheCall = true;
        menu.close();
    });
    shown->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    returned = true;
    if (loopRanInsideTheCall)
        return testing::AssertionFailure() << "ShowMenu held the call while the menu showed";
    if (!processEventsUntil([&] { return menu.isVisible(); }))
        return testing::AssertionFailure() << "ShowMenu opened no menu";
    const int last = shown->childCount() - 1;
    if (last < 0 || shown->child(last)->object() != &menu || shown->indexOfChild(shown->child(last)) != last)
        return testing::AssertionFailure() << "the open menu is not the button's last child";
    return testing::AssertionSuccess();
}

} // namespace vellora_testing
