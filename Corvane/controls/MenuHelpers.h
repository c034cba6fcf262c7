#pragma once

#include <QtWidgets/QMenu>

#include <functional>

class QProgressBar;

namespace corvane {

// Adds an item with that title and no shortcut at the end of the menu; it runs `action` when chosen.
QAction* addItem(QMenu& menu, const QString& title, std::function<void()> action);
// An item with that title, no shortcut and that tag (its data).
QAction* makeMenuItem(const QString& title, int tag, QObject* parent = nullptr);
// Takes the item out of every menu that shows it; nothing when none does.
void removeFromParent(QAction& item);
void removeIf(QAction& item, bool condition);
// A busy indicator that moves while animating and stands still otherwise.
void setAnimating(QProgressBar& indicator, bool animating);

} // namespace corvane
