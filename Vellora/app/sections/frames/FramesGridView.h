#pragma once

#include <QtWidgets/QListView>

namespace vellora {

// The collection view of the frames grid: fixed-size items in rows, 10 of
// space around the content, a drop on an item taken as a drop before it,
// and a right click on an item outside the selection selecting that item
// alone (inside a selection, the selection stays).
class FramesGridView : public QListView {
    Q_OBJECT

public:
    static constexpr int contentInset = 10;
    // The items' cells stand this far apart; each item draws inside its cell.
    static constexpr int itemSpacing = 2;

    explicit FramesGridView(QWidget* parent = nullptr);

    // The width the items are laid out in.
    int contentWidth() const;

Q_SIGNALS:
    void contentWidthChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace vellora
