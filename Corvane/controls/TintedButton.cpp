#include "Corvane/controls/TintedButton.h"

#include "Corvane/controls/ControlHelpers.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionButton>

namespace corvane {

TintedButton::TintedButton(QWidget* parent)
    : TintedButton(QString(), parent)
{
}

TintedButton::TintedButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    cell.isEnabled = isEnabled();
    setAttribute(Qt::WA_Hover);
    // Every press (mouse, Space, Return, click(), the accessibility bus's
    // press action) ends in clicked(), so the action goes with it, once.
    connect(this, &QAbstractButton::clicked, this, [this] { performAction(*this); });
}

void TintedButton::setLook(const TintedButtonLook& look)
{
    cell.look = look;
    update();
}

void TintedButton::setExpandedSize(const std::optional<QSizeF>& size)
{
    expanded = size;
    updateGeometry();
    update();
}

QSize TintedButton::sizeHint() const
{
    const QSize natural = QPushButton::sizeHint();
    return expanded ? natural + expanded->toSize() : natural;
}

QSize TintedButton::minimumSizeHint() const
{
    const QSize natural = QPushButton::minimumSizeHint();
    return expanded ? natural + expanded->toSize() : natural;
}

void TintedButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    if (cell.isPressed)
        option.state |= QStyle::State_Sunken;
    QPainter painter(this);
    cell.draw(painter, option, *this, expanded);
}

void TintedButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A disabled button does nothing, whatever the press.
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    cell.isPressed = true;
    update();
    Q_EMIT pressed();
    Q_EMIT clicked(isChecked());
}

void TintedButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!cell.isPressed)
        return;
    cell.isPressed = false;
    update();
    Q_EMIT released();
}

void TintedButton::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press a focused button like Space does, default button or not.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier
        && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TintedButton::mouseMoveEvent(QMouseEvent* event)
{
    // The action went with the press: no tracking while the button is down.
    event->accept();
}

void TintedButton::enterEvent(QEnterEvent* event)
{
    cell.isHover = true;
    update();
    QPushButton::enterEvent(event);
}

void TintedButton::leaveEvent(QEvent* event)
{
    cell.isHover = false;
    update();
    QPushButton::leaveEvent(event);
}

void TintedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        cell.isEnabled = isEnabled();
    // The look follows the window becoming active or inactive.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange)
        update();
    QPushButton::changeEvent(event);
}

} // namespace corvane
