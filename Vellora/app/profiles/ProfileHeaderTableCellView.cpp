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
    setText(title().value_or(QString()));
    setAccessibleName(text());
}

std::optional<QString> ProfileHeaderTableCellView::title() const
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace vellora
