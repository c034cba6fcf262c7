/*
 * Shows a dimmed key at the left and its value at the right of one row, both set from a single
 * pair.
 */
#include "Vellora/app/profiles/ProfilePropertyTableCellView.h"

#include <QtWidgets/QHBoxLayout>

namespace vellora {

ProfilePropertyTableCellView::ProfilePropertyTableCellView(QWidget* parent)
    : QWidget(parent)
    , keyTextField(new QLabel(this))
    , valueTextField(new QLabel(this))
{
    setObjectName(QString::fromLatin1(cellIdentifier));
    keyTextField->setObjectName(QStringLiteral("profiles.propertyKey"));
    valueTextField->setObjectName(QStringLiteral("profiles.propertyValue"));
    valueTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette dimmed = keyTextField->palette();
    dimmed.setColor(QPalette::WindowText, dimmed.color(QPalette::PlaceholderText));
    keyTextField->setPalette(dimmed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 8, 0);
    layout->addWidget(keyTextField);
    // The stretch takes the spare width and so pushes the value to the right edge.
    layout->addStretch(1);
    layout->addWidget(valueTextField);
}

void ProfilePropertyTableCellView::setObjectValue(const std::optional<std::pair<QString, QString>>& property)
{
    // Stored before the check, so after prepareForReuse() property() is empty while the old texts
    // still show.
    value = property;
    // Nothing leaves the texts as they were.
    if (!value)
        return;
    // The labels are public guarded pointers, null once a label has been deleted.
    if (keyTextField)
        keyTextField->setText(value->first);
    if (valueTextField)
        valueTextField->setText(value->second);
    setAccessibleName(value->first + QStringLiteral(": ") + value->second);
}

} // namespace vellora
