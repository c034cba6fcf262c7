#pragma once

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace corvane {

// A still picture of views that are going away, drawn over whatever replaces
// them at an opacity that an animation lowers. Fading the picture costs one
// blend a frame, where fading the live views would draw each of them offscreen
// on every frame. Clicks and the keyboard pass to the views below.
class FadingPictureView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    FadingPictureView(QPixmap picture, QWidget& parent);

    double opacity() const { return currentOpacity; }
    void setOpacity(double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture;
    double currentOpacity = 1;
};

} // namespace corvane
