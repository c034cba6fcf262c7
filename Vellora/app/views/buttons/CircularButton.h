#pragma once

#include <QtWidgets/QAbstractButton>

namespace vellora {

// A round button laid over a picture: a thin ring in the label colour around
// a dimmed disc, with its image above its title. The blending section starts
// and stops a luminance reading with one, the rate section the preview movie.
// A real button, so that it takes the keyboard focus and screen readers find it.
class CircularButton : public QAbstractButton {
    Q_OBJECT

public:
    // How long the button takes to fade in or out when it shows or hides.
    static constexpr double fadeSeconds = 0.3;

    explicit CircularButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace vellora
