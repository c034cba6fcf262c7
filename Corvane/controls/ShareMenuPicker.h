#pragma once

#include <QtWidgets/QPushButton>

namespace corvane {

// A button that sends clicked() and its action (ControlHelpers.h) when the
// mouse goes down instead of when it comes up.
class ShareMenuPicker : public QPushButton {
    Q_OBJECT

public:
    explicit ShareMenuPicker(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace corvane
