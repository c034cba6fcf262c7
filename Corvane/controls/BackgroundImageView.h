#pragma once

#include "Corvane/controls/NoDropImageView.h"

#include <QtCore/QPoint>

#include <optional>

namespace corvane {

// An image view that accepts no drops and moves its window when dragged, as
// the window's background does: through the window system's own move where
// it offers one, else by following the mouse.
class BackgroundImageView : public NoDropImageView {
    Q_OBJECT

public:
    explicit BackgroundImageView(QWidget* parent = nullptr);

    virtual bool mouseDownCanMoveWindow() const { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the drag took hold, from the window's top left, while following the mouse.
    std::optional<QPoint> dragOffset;
};

} // namespace corvane
