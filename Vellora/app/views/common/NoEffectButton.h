#pragma once

#include <QtWidgets/QPushButton>

namespace vellora {

// A button that shows its title, image and state but cannot be pressed: a
// click neither highlights it, nor changes its state, nor sends its action.
// It takes no keyboard focus, so the keyboard cannot press it either.
class NoEffectButton : public QPushButton {
    Q_OBJECT

public:
    explicit NoEffectButton(QWidget* parent = nullptr);
    explicit NoEffectButton(const QString& title, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vellora
