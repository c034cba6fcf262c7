#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <optional>

namespace corvane {

// A view filled with a colour in a rounded rectangle over its whole bounds;
// no colour draws nothing. Changing either property redraws it.
class ColoredView : public QWidget {
    Q_OBJECT

public:
    explicit ColoredView(QWidget* parent = nullptr);

    const std::optional<QColor>& backgroundColor() const { return color; }
    void setBackgroundColor(const std::optional<QColor>& backgroundColor);
    double cornerRadius() const { return radius; }
    void setCornerRadius(double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> color;
    double radius = 0;
};

} // namespace corvane
