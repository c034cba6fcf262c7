/*
 * Presents a label as static text, with its title as the name and its shown value as the
 * description and text. Each query reads the label again through value(), so nothing is cached.
 */
#include "Vellora/app/views/common/ValueLabelAccessible.h"

#include <QtWidgets/QLabel>

namespace vellora {

ValueLabelAccessible::ValueLabelAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

void* ValueLabelAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The base class does not know of the text interface added here, so it is handed out
    // explicitly.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ValueLabelAccessible::value() const
{
    return static_cast<const QLabel*>(widget())->text();
}

QString ValueLabelAccessible::text(QAccessible::Text kind) const
{
    // A label not given its title yet is named by what it shows, as any label.
    const QString title = widget()->accessibleName();
    if (kind == QAccessible::Name)
        return title.isEmpty() ? value() : title;
    // Title "Resolution" showing "960 x 640" gives that value as description. Without a title the
    // value is already the name, so the base class answers.
    if (kind == QAccessible::Description && !title.isEmpty())
        return value();
    return QAccessibleWidget::text(kind);
}

QString ValueLabelAccessible::text(int startOffset, int endOffset) const
{
    // The end offset is exclusive: 0 to 3 of "960 x 640" gives "960".
    return value().mid(startOffset, endOffset - startOffset);
}

int ValueLabelAccessible::characterCount() const
{
    return static_cast<int>(value().size());
}

void ValueLabelAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ValueLabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace vellora
