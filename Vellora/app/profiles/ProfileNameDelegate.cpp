#include "Vellora/app/profiles/ProfileNameDelegate.h"

#include "Vellora/app/profiles/ProfileNameTableCellView.h"
#include "Vellora/app/profiles/ProfileWindowController.h"

#include <QtGui/QKeyEvent>

namespace vellora {

ProfileNameDelegate::ProfileNameDelegate(
    ProfileWindowController* windowController, std::function<std::shared_ptr<Profile>(int row)> profileAtRow, QObject* parent)
    : QStyledItemDelegate(parent)
    , controller(windowController)
    , profileAt(std::move(profileAtRow))
{
}

QWidget* ProfileNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* cell = new ProfileNameTableCellView(parent);
    cell->controller = controller;
    cell->setObjectValue(profileAt(index.row()));
    return cell;
}

bool ProfileNameDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The view closes the editor on Escape, and the focus leaving it would end the edit as a commit.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        if (auto* cell = qobject_cast<ProfileNameTableCellView*>(object))
            cell->revertNameChange();
    return QStyledItemDelegate::eventFilter(object, event);
}

void ProfileNameDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // The cell was filled when it was made; refilling it would undo the user's typing.
}

void ProfileNameDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The cell stores the name in the profile itself when editing ends.
}

} // namespace vellora
