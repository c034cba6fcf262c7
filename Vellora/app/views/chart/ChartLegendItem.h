#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>

namespace vellora {

// One curve's entry in a chart's legend: its colour swatch and its name.
struct ChartLegendItem {
    QRectF swatchRect;
    QRectF textRect;
    QString text;
};

} // namespace vellora
