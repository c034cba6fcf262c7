/*
 * Registers a factory for value labels once, when the first one is constructed.
 */
#include "Vellora/app/views/common/ValueLabel.h"

#include "Vellora/app/views/common/ValueLabelAccessible.h"

#include "Platform/appkit/GatedAccessible.h"

#include <QtGui/QAccessible>

namespace vellora {

namespace {

QAccessibleInterface* makeValueLabelAccessible(const QString& className, QObject* object)
{
    // Null leaves other classes to other factories, and the name check is what makes the cast
    // below valid.
    if (className != QLatin1String(ValueLabel::staticMetaObject.className()))
        return nullptr;
    return new ValueLabelAccessible(static_cast<ValueLabel*>(object));
}

} // namespace

ValueLabel::ValueLabel(QWidget* parent)
    : QLabel(parent)
{
    // Before the first value label is asked for its interface.
    [[maybe_unused]] static const bool installed = [] {
        platform::GatedAccessible::installFactory(&makeValueLabelAccessible);
        return true;
    }();
}

} // namespace vellora
