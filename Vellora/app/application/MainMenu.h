#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSet>

class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace platform {
class RoutedAction;
}

namespace vellora {

// The menu bar of a document window: the application, file, edit, frames,
// player, sections and help menus. Every item sends its action along the
// responder chain (the window's section, the window, its controller, then the
// application controller) and is validated by whoever takes it before its
// menu shows and again when chosen, so an action nobody takes is disabled.
// Main thread only.
class MainMenu {
public:
    // Items sending these actions are left out of every menu bar made from
    // now on (the items the release kit cannot serve, decided at launch).
    static void removeItems(const QSet<QByteArray>& actions);
    static const QSet<QByteArray>& removedItems();

    // The application menu's Quit item (title, key, QAction::QuitRole) on its own, for windows without a menu bar.
    static platform::RoutedAction* makeQuitItem(QObject* parent);
    // A new menu bar, to be given to `window`.
    static QMenuBar* make(QWidget* window);
    // Gives `menu` the items of `bar`'s help menu (the same actions, so they
    // do what Help does), validated each time `menu` is about to show.
    static void addHelpItems(const QMenuBar& bar, QMenu& menu);
};

} // namespace vellora
