#pragma once

#include "Corvane/graphics/Layer.h"

#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <optional>

namespace corvane {

// A layer that fills its bounds with a repeating pattern: one cell of
// `patternSize` (fractional sizes repeat exactly), drawn by `drawPattern`,
// tiled from the top left of the bounds. The cell is drawn once and kept
// until `updatePattern`. Subclasses give both.
class PatternLayer : public Layer {
    Q_OBJECT

public:
    explicit PatternLayer(QObject* parent = nullptr);

    // Drops the kept cell and marks the layer for drawing.
    void updatePattern();
    // Each must be overridden; the base versions stop the program.
    virtual QSizeF patternSize() const;
    virtual void drawPattern(QPainter& painter) const;

    void draw(QPainter& painter) override;

private:
    std::optional<QImage> pattern;
    QSizeF patternCellSize;
};

} // namespace corvane
