#pragma once

#include <QtWidgets/QPushButton>

namespace vellora {

// The button of a sidebar check row. It is checkable, so assistive technology
// reads it as a check box with its checked state, but its state only follows
// the choice in force, which its row sets: a click, or a toggle asked for
// through assistive technology, chooses as a click does and leaves the state
// to the choice. The check mark beside it shows the state, so the button
// keeps the look of a plain flat button.
class SidebarCheckButton : public QPushButton {
    Q_OBJECT

public:
    explicit SidebarCheckButton(const QString& title, QWidget* parent = nullptr);

    // Marks whether the button's choice is in force.
    void setChoiceInForce(bool inForce);

protected:
    void nextCheckState() override;
    void initStyleOption(QStyleOptionButton* option) const override;

private:
    bool settingState = false;
};

} // namespace vellora
