#pragma once

#include <QtWidgets/QWidget>

namespace quillory {

// The frame drawn around a validation text view: grey while the view is shown
// as valid, red while it is shown as faulty.
class DesktopValidationBoxView : public QWidget {
    Q_OBJECT

public:
    explicit DesktopValidationBoxView(QWidget* parent = nullptr);

    bool isValidField = true;
    qreal radius = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillory
