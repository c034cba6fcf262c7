/*
 * Shows a string as a bold label and as its accessible name; any other value is stored too, so
 * objectValue() may differ from the text.
 */
#include "Vellora/app/profiles/ProfileHeaderTableCellView.h"

namespace vellora {

ProfileHeaderTableCellView::ProfileHeaderTableCellView(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QString::fromLatin1(cellIdentifier));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setContentsMargins(6, 6, 6, 0);
}

void ProfileHeaderTableCellView::setObjectValue(const QVariant& newValue)
{
    value = newValue;
    // Anything but a title leaves the text as it was.
    if (const auto shown = title()) {
        setText(*shown);
        setAccessibleName(*shown);
    }
}

std::optional<QString> ProfileHeaderTableCellView::title() const
{
    // Tests the type itself, not convertibility: the number 7 gives no title.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace vellora
