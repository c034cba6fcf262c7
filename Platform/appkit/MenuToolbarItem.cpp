/*
 * Builds a toolbar item around one QToolButton whose press opens the menu at once; menu, icon and
 * arrow settings go straight to that button.
 */
#include "Platform/appkit/MenuToolbarItem.h"

#include "Platform/appkit/MenuButtonAccessible.h"

#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace platform {

MenuToolbarItem::MenuToolbarItem(QString identifier) : ToolbarItem(std::move(identifier)), menuButton(new QToolButton)
{
    MenuButtonAccessible::install();
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    setView(menuButton);
    setShowsIndicator(true);
}

QMenu* MenuToolbarItem::menu() const
{
    return menuButton->menu();
}

void MenuToolbarItem::setMenu(QMenu* menu)
{
    // setParent without flags would strip the pop-up window type and embed the menu in the button.
    // A menu that has a parent keeps its owner.
    if (menu && !menu->parent())
        menu->setParent(menuButton, menu->windowFlags());
    menuButton->setMenu(menu);
}

void MenuToolbarItem::setShowsIndicator(bool shows)
{
    indicator = shows;
    // An empty sheet brings back the style's own arrow.
    menuButton->setStyleSheet(shows ? QString() : QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
}

void MenuToolbarItem::setItemImage(const QIcon& image, const QSize& size)
{
    setImage(image);
    menuButton->setIcon(image);
    menuButton->setIconSize(size);
}

} // namespace platform
