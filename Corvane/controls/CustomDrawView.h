#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QPainter;

namespace corvane {

// A view drawn by a function of its owner. Setting the function does not
// redraw: the owner calls update() when it wants the new drawing.
class CustomDrawView : public QWidget {
    Q_OBJECT

public:
    explicit CustomDrawView(QWidget* parent = nullptr);

    std::function<void(CustomDrawView& view, QPainter& painter)> drawBlock;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvane
