/*
 * Builds a sidebar row from a mark label and a button and keeps the two in step. The row holds no
 * flag of its own: whether the mark is hidden is the state, which setChecked() writes and
 * isChecked() reads back.
 */
#include "Vellora/app/views/sidebar/SidebarCheckView.h"

#include "Corvane/controls/SymbolOrNamedImage.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace vellora {

namespace {

constexpr int checkSide = 16;

} // namespace

SidebarCheckView::SidebarCheckView(const QString& title, QWidget* parent)
    : QWidget(parent)
    , checkImage(new QLabel(this))
    , button(new SidebarCheckButton(title, this))
{
    checkImage->setFixedSize(checkSide, checkSide);
    const std::optional<QIcon> check = corvane::symbolOrNamedImage(QStringLiteral("checkmark"));
    if (check && !check->isNull())
        checkImage->setPixmap(check->pixmap(checkSide, checkSide));
    else
        checkImage->setText(QStringLiteral("\u2713"));
    // The mark keeps its place while hidden, so the buttons stay aligned.
    QSizePolicy keepsPlace = checkImage->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    checkImage->setSizePolicy(keepsPlace);
    // Starts the row unchecked, as isChecked() would otherwise report true.
    checkImage->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(checkImage);
    layout->addWidget(button, 1);
}

bool SidebarCheckView::isChecked() const
{
    // isVisible() would not do here: it is also false while a parent is not shown, so a checked
    // row in a closed window would read as unchecked.
    return !checkImage->isHidden();
}

void SidebarCheckView::setChecked(bool checked)
{
    checkImage->setHidden(!checked);
    button->setChoiceInForce(checked);
}

} // namespace vellora
