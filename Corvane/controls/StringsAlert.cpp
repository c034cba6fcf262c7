#include "Corvane/controls/StringsAlert.h"

#include <QtCore/QStringListModel>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>

namespace corvane {

namespace {

constexpr int initialWidth = 300;
constexpr int initialHeight = 80;

} // namespace

StringsAlert::StringsAlert(QWidget* parent)
    : QMessageBox(parent)
{
}

void StringsAlert::makeTable()
{
    if (table)
        return;
    model = new QStringListModel(this);
    table = new QTableView;
    table->setModel(model);
    table->setFixedSize(initialWidth, initialHeight);
    table->setFrameShape(QFrame::StyledPanel);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultSectionSize(initialWidth);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
}

void StringsAlert::setStrings(const std::optional<QStringList>& strings)
{
    makeTable();
    rows = strings;
    model->setStringList(strings.value_or(QStringList()));
    shownAccessory = table;
    placeAccessory();
}

void StringsAlert::placeAccessory()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // The message box rebuilds its grid when its texts change: put the list back each time.
    if (!shownAccessory || !grid || grid->indexOf(shownAccessory) >= 0)
        return;
    // Under the message text, in its column.
    int textColumn = grid->columnCount() - 1;
    if (const auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); text && grid->indexOf(text) >= 0) {
        int row = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(text), &row, &textColumn, &rowSpan, &columnSpan);
    }
    for (int index = 0; index < grid->count(); ++index) {
        if (!qobject_cast<QDialogButtonBox*>(grid->itemAt(index)->widget()))
            continue;
        // The list takes the buttons' row; the buttons move below it.
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QLayoutItem* buttons = grid->takeAt(index);
        grid->addWidget(shownAccessory, row, textColumn);
        grid->addItem(buttons, row + 1, column, rowSpan, columnSpan);
        return;
    }
    grid->addWidget(shownAccessory, grid->rowCount(), textColumn);
}

void StringsAlert::showEvent(QShowEvent* event)
{
    placeAccessory();
    QMessageBox::showEvent(event);
}

int StringsAlert::tableWidth()
{
    makeTable();
    return table->width();
}

void StringsAlert::setTableWidth(int width)
{
    makeTable();
    table->setFixedWidth(width);
}

int StringsAlert::tableHeight()
{
    makeTable();
    return table->height();
}

void StringsAlert::setTableHeight(int height)
{
    makeTable();
    table->setFixedHeight(height);
}

int StringsAlert::columnWidth()
{
    makeTable();
    return table->horizontalHeader()->defaultSectionSize();
}

void StringsAlert::setColumnWidth(int width)
{
    makeTable();
    table->horizontalHeader()->setDefaultSectionSize(width);
    table->setColumnWidth(0, width);
}

std::optional<QString> StringsAlert::objectValue(int row) const
{
    if (!rows || row < 0 || row >= rows->size())
        return std::nullopt;
    return rows->at(row);
}

QTableView* StringsAlert::tableView()
{
    makeTable();
    return table;
}

} // namespace corvane
