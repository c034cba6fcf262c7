#pragma once

#include "Corvane/controls/NoDropImageView.h"

namespace corvane {

// An image view that accepts no drops and moves its window when dragged, as
// the window's background does.
class BackgroundImageView : public NoDropImageView {
    Q_OBJECT

public:
    explicit BackgroundImageView(QWidget* parent = nullptr);

    bool mouseDownCanMoveWindow() const { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace corvane
