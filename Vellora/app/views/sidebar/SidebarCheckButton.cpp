#include "Vellora/app/views/sidebar/SidebarCheckButton.h"

#include <QtWidgets/QStyleOptionButton>

namespace vellora {

SidebarCheckButton::SidebarCheckButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    setCheckable(true);
    setFlat(true);
    // Only Tab gives it the keys: after a click Space and the arrows still
    // drive the player, instead of choosing again or moving between rows.
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
    // Assistive technology toggles a check box without clicking it: the
    // toggle is taken back and made a click, so it chooses.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (settingState)
            return;
        setChoiceInForce(!checked);
        click();
    });
}

void SidebarCheckButton::setChoiceInForce(bool inForce)
{
    settingState = true;
    setChecked(inForce);
    settingState = false;
}

void SidebarCheckButton::nextCheckState()
{
    // The section's command decides the choice; the row then sets the state.
}

void SidebarCheckButton::initStyleOption(QStyleOptionButton* option) const
{
    QPushButton::initStyleOption(option);
    option->state &= ~QStyle::State_On;
}

} // namespace vellora
