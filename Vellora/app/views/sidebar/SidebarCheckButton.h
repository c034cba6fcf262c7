#pragma once

#include <QtWidgets/QPushButton>

namespace vellora {

// The button of a sidebar check row. It is checkable, so assistive technology
// reads it as a check box with its checked state, but a click never checks it
// on its own: the state follows the choice in force, which its row sets. The
// check mark beside it shows the state, so the button keeps the look of a
// plain flat button.
class SidebarCheckButton : public QPushButton {
    Q_OBJECT

public:
    explicit SidebarCheckButton(const QString& title, QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
    void initStyleOption(QStyleOptionButton* option) const override;
};

} // namespace vellora
