#pragma once

#include "Platform/appkit/Alert.h"

#include <QtCore/QStringList>
#include <QtCore/QStringListModel>

#include <memory>
#include <optional>

class QTableView;

namespace corvane {

// An alert that shows a scrollable one-column list of strings under its
// texts: a bordered 300 x 80 list without a header, in alternating row
// colours. The list becomes the alert's accessory view with the first
// assignment of the strings; every assignment, none included, reloads it.
// Show `alert` with safeBeginSheetModal (AlertHelpers.h).
class StringsAlert {
public:
    StringsAlert();
    ~StringsAlert();
    StringsAlert(const StringsAlert&) = delete;
    StringsAlert& operator=(const StringsAlert&) = delete;

    // Texts, style and buttons; the accessory view is the list once strings are set.
    platform::Alert alert;

    const std::optional<QStringList>& strings() const { return rows; }
    void setStrings(const std::optional<QStringList>& strings);

    int tableWidth();
    void setTableWidth(int width);
    int tableHeight();
    void setTableHeight(int height);
    int columnWidth();
    void setColumnWidth(int width);

    // The string of a row; none outside the list.
    std::optional<QString> objectValue(int row) const;
    // The list, made on first use.
    QTableView& tableView();

private:
    std::optional<QStringList> rows;
    QStringListModel model;
    std::unique_ptr<QTableView> table;
};

} // namespace corvane
