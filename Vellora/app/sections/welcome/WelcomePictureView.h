#pragma once

#include <QtWidgets/QWidget>

namespace vellora {

// The welcome picture: a small fanned stack of photos, drawn in code.
class WelcomePictureView : public QWidget {
    Q_OBJECT

public:
    explicit WelcomePictureView(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {220, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellora
