/*
 * Accepts mouse presses without passing them to QPushButton, so a click never starts, and refuses
 * focus to keep key presses away.
 */
#include "Vellora/app/views/common/NoEffectButton.h"

#include <QtGui/QMouseEvent>

namespace vellora {

NoEffectButton::NoEffectButton(QWidget* parent) : NoEffectButton(QString(), parent) {}

NoEffectButton::NoEffectButton(const QString& title, QWidget* parent) : QPushButton(title, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void NoEffectButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace vellora
