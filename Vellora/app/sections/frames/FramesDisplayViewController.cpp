/*
 * Keeps an item view, its row model and the time-lapse's selection in step. A frames notification
 * goes to the model as an edition, after which the time-lapse's selection is shown; a selection
 * made in the view goes back through viewSelectionDidChange. showingSelection is raised while this
 * code itself changes rows or selection, so that those changes are not taken for the user's. A
 * subclass has to call setUpItemView before an edition arrives, since the view is null until then.
 */
#include "Vellora/app/sections/frames/FramesDisplayViewController.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/sections/frames/DraggedFrames.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include "Platform/appkit/RoutedAction.h"
#include "Corvane/controls/TableHelpers.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QMenu>

namespace vellora {

FramesDisplayViewController::FramesDisplayViewController(FramesSection& section, const QString& dragTypePrefix, bool dropsOnItems)
    : QObject(&section)
    , owner(section)
    , itemModel(new FramesItemModel(section.timelapse(), DraggedFrames::makeType(dragTypePrefix), dropsOnItems, this))
{
    timelapseDidChangeFramesSubscriber = platform::NotificationCenter::defaultCenter().addObserver(
        Timelapse::didChangeFramesNotification(), &section.timelapse(),
        [this](const platform::Notification& notification) { timelapseDidChangeFrames(notification); });
}

FramesDisplayViewController::~FramesDisplayViewController()
{
    // The observer's closure holds this object, so it is taken off before anything is torn down.
    platform::NotificationCenter::defaultCenter().removeObserver(*timelapseDidChangeFramesSubscriber);
    // The view goes first: it must not outlive the model it shows.
    if (items)
        items->removeEventFilter(this);
    // The pointer is null when a parent widget has already deleted the view, and the delete then
    // does nothing.
    delete items.data();
}

Timelapse& FramesDisplayViewController::timelapse() const
{
    return owner.timelapse();
}

QWidget* FramesDisplayViewController::view() const
{
    return items;
}

void FramesDisplayViewController::setUpItemView(QAbstractItemView* view)
{
    items = view;
    // setModel gives the view a new selection model, so it has to come before the connection to
    // selectionChanged and before showSelection.
    items->setModel(itemModel);
    items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    corvane::leaveByTab(*items);
    items->setDragEnabled(true);
    items->setAcceptDrops(true);
    items->viewport()->setAcceptDrops(true);
    items->setDragDropMode(QAbstractItemView::DragDrop);
    // The model accepts move drops only, so a plain drag has to propose a move.
    items->setDefaultDropAction(Qt::MoveAction);
    items->setDropIndicatorShown(true);
    items->setDragDropOverwriteMode(false);
    items->installEventFilter(this);
    items->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(items, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { editionMenu()->popup(items->viewport()->mapToGlobal(position)); });
    connect(items->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { viewSelectionDidChange(); });
    showSelection(timelapse().selection());
}

QMenu* FramesDisplayViewController::editionMenu()
{
    if (contextMenu)
        return contextMenu;
    // The menu is a child of the view and goes with it; the guarded pointer then reads null.
    contextMenu = new QMenu(itemView());
    contextMenu->setObjectName(itemView()->objectName() + QStringLiteral(".menu"));
    const std::pair<const char*, const char*> entries[] = {
        {"FramesRevealSelectedMenuTitle", DocumentWindowActions::revealSelectedFrames},
        {"FramesRemoveSelectedMenuTitle", DocumentWindowActions::removeSelectedFrames},
    };
    for (const auto& [title, action] : entries) {
        auto* item = new platform::RoutedAction(TextLocalizer::localize(QString::fromLatin1(title)), QByteArray(action), contextMenu);
        item->setObjectName(QString::fromLatin1(action));
        item->setTarget(&owner.documentWindowController());
        contextMenu->addAction(item);
    }
    platform::RoutedAction::validateBeforeShowing(contextMenu);
    return contextMenu;
}

void FramesDisplayViewController::timelapseDidChangeFrames(const platform::Notification& notification)
{
    const auto edition = corvane::SelectableArrayEdition::edition(notification);
    // A notification without an edition counts as a reload, which leaves the model to find the
    // difference by comparing frames.
    applyEdition(edition ? *edition : corvane::SelectableArrayEdition::reload(timelapse().selection()));
}

void FramesDisplayViewController::applyEdition(const corvane::SelectableArrayEdition& edition)
{
    // Removing rows makes the view drop them from its selection and say so. Without the flag these
    // passing states would be written to the time-lapse; its own selection is shown once the rows
    // are settled.
    showingSelection = true;
    itemModel->applyEdition(edition);
    showingSelection = false;
    showSelection(timelapse().selection());
}

void FramesDisplayViewController::selectFrames(const platform::IndexSet& rows)
{
    if (rows != timelapse().selection())
        timelapse().selectFrames(rows);
}

platform::IndexSet FramesDisplayViewController::shownSelection() const
{
    platform::IndexSet rows;
    // A Qt range includes its bottom row, while an IndexRange ends before its upper: rows 2 to 4
    // become {2, 5}.
    for (const QItemSelectionRange& range : itemView()->selectionModel()->selection())
        rows.insert(platform::IndexRange{range.top(), range.bottom() + 1});
    return rows;
}

void FramesDisplayViewController::showSelection(const platform::IndexSet& rows)
{
    if (shownSelection() == rows)
        return;
    QItemSelection selection;
    const int lastColumn = itemModel->columnCount() - 1;
    for (const platform::IndexRange& range : rows.ranges()) {
        // A range that reaches past the last row is left out whole: with 5 rows, {3, 6} selects
        // nothing.
        if (range.upper <= itemModel->rowCount())
            selection.select(itemModel->index(range.lower, 0), itemModel->index(range.upper - 1, lastColumn));
    }
    showingSelection = true;
    itemView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current index goes to the first selected row, where keyboard steps start; NoUpdate keeps
    // this from altering the selection just made.
    if (const auto first = rows.first(); first && *first < itemModel->rowCount())
        itemView()->selectionModel()->setCurrentIndex(itemModel->index(*first, 0), QItemSelectionModel::NoUpdate);
    showingSelection = false;
}

void FramesDisplayViewController::viewSelectionDidChange()
{
    if (!showingSelection)
        selectFrames(shownSelection());
}

// Sees the view's key presses before the view does. Returning true keeps the view from acting on
// the same key as well; other keys, such as up and down, go on to it. Modifiers are not looked at,
// so Shift with Left steps like Left alone.
bool FramesDisplayViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != itemView() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        owner.deleteBackward(itemView());
        return true;
    case Qt::Key_Left:
        owner.moveLeft(itemView());
        return true;
    case Qt::Key_Right:
        owner.moveRight(itemView());
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace vellora
