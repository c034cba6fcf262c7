#include "Vellora/app/views/common/PopUpButton.h"

#include "Vellora/app/views/common/PopUpButtonAccessible.h"

#include "Platform/appkit/GatedAccessible.h"

#include <QtGui/QAccessible>
#include <QtWidgets/QMenu>

namespace vellora {

namespace {

QAccessibleInterface* makePopUpButtonAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(PopUpButton::staticMetaObject.className()))
        return nullptr;
    return new PopUpButtonAccessible(static_cast<PopUpButton*>(object));
}

} // namespace

PopUpButton::PopUpButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent)
{
    // Before the first pop-up button is asked for its interface.
    [[maybe_unused]] static const bool installed = [] {
        platform::GatedAccessible::installFactory(&makePopUpButtonAccessible);
        return true;
    }();
}

void PopUpButton::popUpMenu()
{
    QMenu* shown = menu();
    if (!shown || !isVisible())
        return;
    // Under the button, from its leading edge; the menu keeps itself on the screen.
    const int x = isRightToLeft() ? width() - shown->sizeHint().width() : 0;
    shown->popup(mapToGlobal(QPoint(x, height())));
}

} // namespace vellora
