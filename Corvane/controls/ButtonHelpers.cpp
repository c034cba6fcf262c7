/*
 * Translates between StateValue and Qt's checked flags, with the mixed state held by QCheckBox
 * alone. The enabling, disabling and setOnIf functions go through setState(). disableInteraction()
 * leaves the state as it is and works on the icon instead.
 */
#include "Corvane/controls/ButtonHelpers.h"

#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>

namespace corvane {

StateValue state(const QAbstractButton& button)
{
    // Tested before isChecked(), which is also true for a partially checked box.
    if (const auto* box = qobject_cast<const QCheckBox*>(&button); box && box->checkState() == Qt::PartiallyChecked)
        return StateValue::mixed;
    return button.isChecked() ? StateValue::on : StateValue::off;
}

void setState(QAbstractButton& button, StateValue state)
{
    if (auto* box = qobject_cast<QCheckBox*>(&button); box && state == StateValue::mixed) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    // setChecked() has no effect on a button that is not checkable. A mixed state reaches this
    // point when the button is no check box, and it becomes off.
    button.setCheckable(true);
    button.setChecked(state == StateValue::on);
}

void enableWithValue(QAbstractButton& button, StateValue value)
{
    setState(button, value);
    button.setEnabled(true);
}

void enableWithBool(QAbstractButton& button, bool on)
{
    enableWithValue(button, on ? StateValue::on : StateValue::off);
}

void disableWithValue(QAbstractButton& button, StateValue value)
{
    setState(button, value);
    button.setEnabled(false);
}

void disableWithBool(QAbstractButton& button, bool on)
{
    disableWithValue(button, on ? StateValue::on : StateValue::off);
}

void disableInteraction(QAbstractButton& button)
{
    button.setEnabled(false);
    const QIcon normal = button.icon();
    if (normal.isNull())
        return;
    // The disabled look of the icon is its normal look, at every size it has.
    QIcon undimmed = normal;
    for (const QSize& size : normal.availableSizes())
        undimmed.addPixmap(normal.pixmap(size, QIcon::Normal), QIcon::Disabled);
    // An icon engine may list no sizes, as scalable icons can; one pixmap at the button's own icon
    // size then serves as the disabled look.
    if (normal.availableSizes().isEmpty())
        undimmed.addPixmap(normal.pixmap(button.iconSize(), QIcon::Normal), QIcon::Disabled);
    button.setIcon(undimmed);
}

void setOnIf(QAbstractButton& button, const QObject* object)
{
    setState(button, object == &button ? StateValue::on : StateValue::off);
}

void setOnIf(QAbstractButton& button, bool on)
{
    setState(button, on ? StateValue::on : StateValue::off);
}

} // namespace corvane
