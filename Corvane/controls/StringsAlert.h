#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QMessageBox>

#include <optional>

class QScrollArea;
class QStringListModel;
class QTableView;

namespace corvane {

// An alert that shows a scrollable one-column list of strings under its
// message: a bordered 300 x 80 list without a header, in alternating row
// colours. The list appears with the first assignment of the strings; every
// assignment, none included, reloads it.
class StringsAlert : public QMessageBox {
    Q_OBJECT

public:
    explicit StringsAlert(QWidget* parent = nullptr);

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

    QTableView* tableView();
    // The list's frame, shown under the message once the strings are set.
    QWidget* accessoryView() const { return shownAccessory; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void makeTable();
    void placeAccessory();

    std::optional<QStringList> rows;
    QStringListModel* model = nullptr;
    QTableView* table = nullptr;
    QWidget* shownAccessory = nullptr;
};

} // namespace corvane
