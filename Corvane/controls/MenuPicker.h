#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace corvane {

// A button that pops up its menu just below itself as soon as the mouse goes
// down on it. Without a menu, or outside a shown window, a press does nothing.
class MenuPicker : public QPushButton {
    Q_OBJECT

public:
    explicit MenuPicker(QWidget* parent = nullptr);

    QMenu* popUpMenu() const { return pickerMenu; }
    void setPopUpMenu(QMenu* menu) { pickerMenu = menu; }

public Q_SLOTS:
    void showMenu();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QMenu> pickerMenu;
};

} // namespace corvane
