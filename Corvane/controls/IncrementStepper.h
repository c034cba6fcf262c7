#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QToolButton;

namespace corvane {

// Up and down arrows that step the number of another control: each click
// rounds the control's value to `places` decimals, adds or subtracts
// `incrementValue`, keeps the result within the control's number range when it
// has one, writes it through the control's value binding (or into the control)
// and sends the control's action. Holding an arrow repeats. A missing or
// disabled control ignores the clicks.
class IncrementStepper : public QWidget {
    Q_OBJECT

public:
    explicit IncrementStepper(QWidget* parent = nullptr);

    QPointer<QWidget> control;
    int places = 2;
    double incrementValue = 0.1;

    QToolButton* upButton() const { return up; }
    QToolButton* downButton() const { return down; }

public Q_SLOTS:
    void stepUp() { performIncrement(true); }
    void stepDown() { performIncrement(false); }

private:
    void performIncrement(bool upwards);

    QToolButton* up;
    QToolButton* down;
};

} // namespace corvane
