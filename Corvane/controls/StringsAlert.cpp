/*
 * Builds the list on demand and ties it to the alert. The size accessors and setStrings go through
 * tableView(), which makes and configures the table on its first call and returns the same one
 * afterwards, so sizes may be set before the strings. setStrings keeps the optional list for
 * objectValue and gives the model a plain copy, empty when there is none.
 */
#include "Corvane/controls/StringsAlert.h"
#include "Corvane/controls/TableHelpers.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

namespace corvane {

namespace {

constexpr int initialWidth = 300;
constexpr int initialHeight = 80;

} // namespace

StringsAlert::StringsAlert() = default;

// Defined here because unique_ptr needs the complete QTableView to delete it, and the header only
// declares it.
StringsAlert::~StringsAlert() = default;

QTableView& StringsAlert::tableView()
{
    if (table)
        return *table;
    table = std::make_unique<QTableView>();
    table->setModel(&model);
    table->setFixedSize(initialWidth, initialHeight);
    table->setFrameShape(QFrame::StyledPanel);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leaveByTab(*table);
    table->horizontalHeader()->setDefaultSectionSize(initialWidth);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return *table;
}

void StringsAlert::setStrings(const std::optional<QStringList>& strings)
{
    QTableView& list = tableView();
    rows = strings;
    model.setStringList(strings.value_or(QStringList()));
    alert.accessoryView = &list;
}

int StringsAlert::tableWidth()
{
    return tableView().width();
}

void StringsAlert::setTableWidth(int width)
{
    tableView().setFixedWidth(width);
}

int StringsAlert::tableHeight()
{
    return tableView().height();
}

void StringsAlert::setTableHeight(int height)
{
    tableView().setFixedHeight(height);
}

int StringsAlert::columnWidth()
{
    return tableView().horizontalHeader()->defaultSectionSize();
}

void StringsAlert::setColumnWidth(int width)
{
    tableView().horizontalHeader()->setDefaultSectionSize(width);
    // columnWidth() reads the default size back, so it is set together with the column's own
    // width.
    tableView().setColumnWidth(0, width);
}

std::optional<QString> StringsAlert::objectValue(int row) const
{
    if (!rows || row < 0 || row >= rows->size())
        return std::nullopt;
    return rows->at(row);
}

} // namespace corvane
