#pragma once

#include <QtWidgets/QTableView>

namespace vellora {

// A table whose context menu acts on the row clicked: a right click on a row
// outside the selection makes that row alone the selection first (the
// selection model tells its listeners once); a right click inside the
// selection, or below the last row, leaves the selection as it is.
class RightClickTableView : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vellora
