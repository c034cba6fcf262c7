#pragma once

#include "Corvane/graphics/PatternLayer.h"

#include <QtGui/QColor>

namespace corvane {

// A checkerboard: each cell holds four squares of half its size, `color1`
// at the bottom left and top right, `color2` at the other two.
class CheckerboardLayer : public PatternLayer {
    Q_OBJECT

public:
    explicit CheckerboardLayer(QObject* parent = nullptr);

    const QSizeF& cellSize() const { return cell; }
    void setCellSize(const QSizeF& size);
    const QColor& color1() const { return first; }
    void setColor1(const QColor& color);
    const QColor& color2() const { return second; }
    void setColor2(const QColor& color);

    QSizeF patternSize() const override { return cell; }
    void drawPattern(QPainter& painter) const override;

private:
    QSizeF cell{10, 10};
    QColor first;
    QColor second;
};

} // namespace corvane
