#pragma once

#include "Platform/appkit/ToolbarItem.h"

#include <QtCore/QPointer>

class QMenu;
class QToolButton;

namespace platform {

// A toolbar item whose button opens a menu, with or without the small
// indicator arrow.
class MenuToolbarItem : public ToolbarItem {
    Q_OBJECT

public:
    explicit MenuToolbarItem(QString identifier);

    QToolButton* button() const { return menuButton; }
    QMenu* menu() const;
    // A menu without a parent widget is owned by the item from now on.
    void setMenu(QMenu* menu);
    bool showsIndicator() const { return indicator; }
    void setShowsIndicator(bool shows);
    void setItemImage(const QIcon& image, const QSize& size);

private:
    QToolButton* menuButton;
    bool indicator = true;
};

} // namespace platform
