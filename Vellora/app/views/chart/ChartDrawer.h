#pragma once

#include "Vellora/app/views/chart/ChartAxis.h"
#include "Vellora/app/views/chart/ChartLabels.h"
#include "Vellora/app/views/chart/ChartLayout.h"
#include "Vellora/app/views/chart/ChartLegendItem.h"

#include <QtCore/QPointF>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <limits>
#include <optional>
#include <vector>

class QPainter;

namespace vellora {

// Draws a line chart of a few curves: separator lines over the plot, number
// labels along both axes and a legend below. Computing is split in stages a
// caller runs when their inputs change: the axis and the labels when the data
// changes (reloadAxis(), reloadLabels()), the layout when the size changes
// (layOut()); draw() then only strokes. Every stage is a plain function of
// the fields, so a copy draws the same. Coordinates are the view's (y down).
struct ChartDrawer {
    static constexpr double greatestReal = std::numeric_limits<double>::max();

    // One point array per curve, in legend order.
    std::vector<std::vector<QPointF>> dataPoints;
    QStringList dataNames;
    // Separator lines, and label values per axis.
    int splitCount = 6;
    // Shown even when no point reaches them.
    std::optional<double> defaultMinAbscissa;
    std::optional<double> defaultMaxAbscissa;
    // The ordinate range never goes beyond these; deltaOrdinate is the room
    // left below and above the data.
    double minOrdinate = -greatestReal;
    double maxOrdinate = greatestReal;
    double deltaOrdinate = greatestReal;
    double defaultMarginSpace = 16;
    double defaultCurveWidth = 4;
    double legendAreaHeight = 60;
    int abscissaFractionDigits = 2;
    int ordinateFractionDigits = 2;
    QColor textLegendColor;
    // Spelled as the chart's settings have always spelled it.
    QColor seperatorColor;
    QFont textLegendFont;
    // Curve i takes entry i modulo the count.
    std::vector<QColor> dataColor;
    ChartAxis axis;
    ChartLayout layout;
    ChartLabels abscissaLabels;
    ChartLabels ordinateLabels;

    // The data range, from the points and the defaults and bounds above.
    void reloadAxis();
    // Both axes' labels, from the axis.
    void reloadLabels();
    // How a label's value comes to its fraction digits.
    enum class LabelRounding { halfEven, down };
    // The labels of the values min ... max in splitCount steps, formatted
    // with `fractionDigits` and `rounding`, equal texts merged, in numeric
    // order; none when min is above max.
    ChartLabels makeLabels(double min, double max, int fractionDigits, LabelRounding rounding) const;
    void layOut(const QRectF& bounds);

    // Where each label is drawn: spread evenly by order, the first flush
    // left (abscissa) or at the bottom (ordinate), the last flush right or
    // at the top, a single one centred.
    std::vector<QRectF> abscissaLabelRects() const;
    std::vector<QRectF> ordinateLabelRects() const;
    // One line a point thick on the bottom edge, the top edge and between.
    std::vector<QRectF> separatorRects() const;
    // Curve `index` in view coordinates, largest abscissa first.
    std::vector<QPointF> curvePositions(std::size_t index) const;
    // A curve at its `positions` (curvePositions) where several of its frames
    // share a pixel column: one bar per column, from the lowest to the
    // highest frame in it and on to the frames beside it (so that the bars
    // join), widened by the curve width on every side, as a stroke would be.
    // However many frames there are, the curve costs a bar per column and no
    // frame's value is lost. Empty when no two frames share a column: the
    // curve is then stroked through its positions.
    std::vector<QRectF> curveColumns(const std::vector<QPointF>& positions) const;
    std::vector<ChartLegendItem> legendItems() const;
    QColor curveColor(std::size_t index) const;

    void draw(QPainter& painter) const;

    // A number as a label shows it.
    static QString labelText(double value, int fractionDigits);
};

} // namespace vellora
