/*
 * Computes the geometry of a line chart and paints it: axis labels, horizontal separators, curves
 * and a legend. The steps build on one another: reloadAxis() takes the ranges from the points,
 * reloadLabels() turns the ranges into measured texts, layOut() divides the bounds using those
 * sizes, and draw() paints from the stored results. After a change of data or font the later steps
 * have to run again in that order, as draw() recomputes neither axis, labels nor layout.
 * Rectangles and curve positions are derived afresh from the layout on each call.
 */
#include "Vellora/app/views/chart/ChartDrawer.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vellora {

namespace {

// Rounds half to even unless told otherwise: 2.5 with no digits reads "2".
std::unique_ptr<icu::NumberFormat> decimalFormatter(int fractionDigits,
                                                    icu::NumberFormat::ERoundingMode rounding = icu::NumberFormat::kRoundHalfEven)
{
    // The application's current locale is QLocale's default.
    const icu::Locale locale(QLocale().name().toStdString().c_str());
    // ICU calls return at once when the status they are given already holds a failure, so it has
    // to start as success.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(locale, status));
    if (U_FAILURE(status) || !formatter)
        return nullptr;
    formatter->setRoundingMode(rounding);
    // Equal minimum and maximum give every label the same number of decimals: with 2 digits, 0.5
    // gets a trailing zero.
    formatter->setMinimumFractionDigits(fractionDigits);
    formatter->setMaximumFractionDigits(fractionDigits);
    return formatter;
}

// Gives an empty string when there is no formatter or the value is infinite or NaN, so a failed
// locale leads to blank labels and not to a crash.
QString format(const icu::NumberFormat* formatter, double value)
{
    if (!formatter || !std::isfinite(value))
        return {};
    icu::UnicodeString text;
    formatter->format(value, text);
    // Both sides hold UTF-16 units. The length is passed because the buffer need not end in a
    // zero, and QString copies the units before `text` goes away.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QSizeF textSize(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).size(Qt::TextSingleLine, text);
}

// Offsets along an axis of `length` at which labels of the given extents
// start, spread so that the first starts at 0 and the last ends at `length`.
std::vector<double> spreadOffsets(const std::vector<double>& extents, double length)
{
    double total = 0;
    for (const double extent : extents)
        total += extent;
    // Extents 20, 30 and 10 along 100 leave 40 for two gaps of 20, so the offsets are 0, 40 and
    // 90. The lower bound of 1 keeps a single extent from dividing by zero. Extents longer than
    // the axis make the gap negative, and the labels overlap.
    const double gap = (length - total) / std::max<double>(static_cast<double>(extents.size()) - 1, 1);
    std::vector<double> offsets;
    double offset = 0;
    for (const double extent : extents) {
        offsets.push_back(offset);
        offset += extent + gap;
    }
    return offsets;
}

// Points per stroke of a curve.
constexpr std::size_t strokeRun = 8;

// Where a value stands between min and max, not clamped, so values outside the range give results
// below 0 or above 1. A range of no width puts everything in the middle.
double fraction(double value, double min, double max)
{
    const double span = max - min;
    return span == 0 ? 0.5 : (value - min) / span;
}

} // namespace

// Finds the smallest and largest coordinates over all curves. The extremes start out crossed, so
// with no points the ordinate minimum stays above its maximum, and makeLabels() answers such a
// range with no labels.
void ChartDrawer::reloadAxis()
{
    double smallestX = greatestReal;
    double largestX = -greatestReal;
    double smallestY = greatestReal;
    double largestY = -greatestReal;
    for (const auto& curve : dataPoints) {
        for (const QPointF& point : curve) {
            smallestX = std::min(smallestX, point.x());
            largestX = std::max(largestX, point.x());
            smallestY = std::min(smallestY, point.y());
            largestY = std::max(largestY, point.y());
        }
    }
    // Data can widen a default range but not narrow it: defaults of 0 and 100 with points from 10
    // to 120 give 0 to 120. Without a default the data's own extreme is used.
    axis.minAbscissa = !defaultMinAbscissa || smallestX < *defaultMinAbscissa ? smallestX : *defaultMinAbscissa;
    axis.maxAbscissa = !defaultMaxAbscissa || *defaultMaxAbscissa <= largestX ? largestX : *defaultMaxAbscissa;
    // The curve gets deltaOrdinate of air above and below, but not past the fixed limits: with a
    // lowest value of 0.05, a delta of 0.1 and a limit of 0, the axis starts at 0.
    axis.minOrdinate = std::max(minOrdinate, smallestY - deltaOrdinate);
    axis.maxOrdinate = std::min(maxOrdinate, largestY + deltaOrdinate);
}

void ChartDrawer::reloadLabels()
{
    // Frame labels name the frame at or before their place: rounding to the
    // nearest would mix 4001 with 12000 along 20,000 frames.
    abscissaLabels = makeLabels(axis.minAbscissa, axis.maxAbscissa, abscissaFractionDigits, LabelRounding::down);
    ordinateLabels = makeLabels(axis.minOrdinate, axis.maxOrdinate, ordinateFractionDigits, LabelRounding::halfEven);
}

// Formats evenly spaced values from min to max and drops repeated texts, so there can be fewer
// labels than splitCount. For 0 to 3 with a splitCount of 5, no digits and rounding down, the
// values 0, 0.75, 1.5, 2.25 and 3 become "0", "1", "2" and "3".
ChartLabels ChartDrawer::makeLabels(double min, double max, int fractionDigits, LabelRounding rounding) const
{
    ChartLabels labels;
    // Written as a negation so that a NaN bound is turned away along with a crossed range.
    if (!(min <= max))
        return labels;
    // At least one step, so the division below is defined; a splitCount of 1 still labels both
    // ends.
    const int steps = std::max(splitCount - 1, 1);
    const auto formatter = decimalFormatter(fractionDigits, rounding == LabelRounding::down ? icu::NumberFormat::kRoundFloor
                                                                                             : icu::NumberFormat::kRoundHalfEven);
    // The values rise and rounding keeps their order, so equal texts are
    // neighbours and the texts stay in numeric order. Sorting the texts
    // instead would put "1,200" before "241".
    for (int step = 0; step <= steps; ++step) {
        const QString text = format(formatter.get(), min + step * (max - min) / steps);
        if (labels.texts.isEmpty() || labels.texts.back() != text)
            labels.texts.append(text);
    }
    // One size per text, in the same order: the label rectangles are built from the sizes, and
    // draw() uses their index to pick the text.
    for (const QString& text : labels.texts) {
        const QSizeF size = textSize(textLegendFont, text);
        labels.sizes.push_back(size);
        labels.maxSize = labels.maxSize.expandedTo(size);
    }
    return labels;
}

QString ChartDrawer::labelText(double value, int fractionDigits)
{
    const auto formatter = decimalFormatter(fractionDigits);
    return format(formatter.get(), value);
}

// Takes the legend strip off the bottom, the ordinate labels off the left and the abscissa labels
// off what remains below the data. With a plot 200 high, a margin of 10 and labels 16 high, the
// abscissa strip covers 184 to 200, the data 8 to 174 and the ordinate strip 0 to 182.
void ChartDrawer::layOut(const QRectF& bounds)
{
    const double m = defaultMarginSpace;
    const double abscissaHeight = abscissaLabels.maxSize.height();
    const double ordinateWidth = ordinateLabels.maxSize.width();
    const double firstOrdinateHeight = ordinateLabels.sizes.empty() ? 0 : ordinateLabels.sizes.front().height();

    const QRectF inner = bounds.adjusted(m, m, -m, -m);
    layout.boundsRect = inner;
    layout.legendRect = QRectF(inner.x(), inner.bottom() - legendAreaHeight, inner.width(), legendAreaHeight);
    // The plot area above the legend.
    const QRectF plot(inner.x(), inner.y(), inner.width(), inner.height() - legendAreaHeight);
    // From the plot's top to half a label below the data's bottom line, so
    // that the ordinate labels centre on the separators.
    layout.ordinateRect = QRectF(plot.x(), plot.y(), ordinateWidth, plot.height() - m - abscissaHeight + firstOrdinateHeight / 2);
    const QRectF besideOrdinates(plot.x() + m + ordinateWidth, plot.y(), plot.width() - m - ordinateWidth, plot.height());
    layout.abscissaRect = QRectF(besideOrdinates.x(), besideOrdinates.bottom() - abscissaHeight, besideOrdinates.width(), abscissaHeight);
    // Starting half a label down lets the top ordinate label centre on the top separator without
    // leaving the plot.
    layout.dataRect = QRectF(besideOrdinates.x(), besideOrdinates.y() + abscissaHeight / 2, besideOrdinates.width(),
                             besideOrdinates.height() - m - abscissaHeight - abscissaHeight / 2);
}

std::vector<QRectF> ChartDrawer::abscissaLabelRects() const
{
    const auto& sizes = abscissaLabels.sizes;
    const QRectF strip(layout.abscissaRect.x(), layout.abscissaRect.bottom() - abscissaLabels.maxSize.height(),
                       layout.abscissaRect.width(), abscissaLabels.maxSize.height());
    // A lone label is centred; spreadOffsets() would put it at the left end.
    if (sizes.size() == 1) {
        QRectF single(QPointF(), sizes.front());
        single.moveCenter(strip.center());
        return {single};
    }
    std::vector<double> widths;
    for (const QSizeF& size : sizes)
        widths.push_back(size.width());
    const auto offsets = spreadOffsets(widths, layout.abscissaRect.width());
    std::vector<QRectF> rects;
    for (std::size_t at = 0; at < sizes.size(); ++at)
        rects.emplace_back(strip.x() + offsets[at], strip.y(), widths[at], strip.height());
    return rects;
}

// Stacks the labels upwards from the bottom of their strip. Three labels 16 high in a strip of 182
// get the offsets 0, 83 and 166 and so centres at 174, 91 and 8, which are the separators of a
// data area from 8 to 174 with a splitCount of 3.
std::vector<QRectF> ChartDrawer::ordinateLabelRects() const
{
    const auto& sizes = ordinateLabels.sizes;
    const double height = ordinateLabels.maxSize.height();
    const QRectF strip(layout.ordinateRect.x(), layout.ordinateRect.bottom() - height, layout.ordinateRect.width(), height);
    if (sizes.size() == 1) {
        QRectF single(QPointF(), sizes.front());
        single.moveCenter(strip.center());
        return {single};
    }
    std::vector<double> heights;
    for (const QSizeF& size : sizes)
        heights.push_back(size.height());
    // The lowest value at the bottom, counted upwards.
    const auto offsets = spreadOffsets(heights, layout.ordinateRect.height());
    std::vector<QRectF> rects;
    for (std::size_t at = 0; at < sizes.size(); ++at)
        rects.emplace_back(strip.x(), strip.y() - offsets[at], strip.width(), height);
    return rects;
}

std::vector<QRectF> ChartDrawer::separatorRects() const
{
    const int steps = std::max(splitCount - 1, 1);
    const QRectF& data = layout.dataRect;
    std::vector<QRectF> rects;
    // Shifted up by half its height of 1, each line is centred on its value.
    for (int step = 0; step <= steps; ++step)
        rects.emplace_back(data.x(), data.bottom() - (static_cast<double>(step) / steps) * data.height() - 0.5, data.width(), 1);
    return rects;
}

// Returns the points of one curve in widget coordinates, ordered from right to left.
// curveColumns() relies on that order, as it compares a point just with the column before it. An
// index out of range throws from at().
std::vector<QPointF> ChartDrawer::curvePositions(std::size_t index) const
{
    std::vector<QPointF> points = dataPoints.at(index);
    // A curve in frame order, the usual one, only turns round: each paint
    // would otherwise sort every point.
    const auto before = [](const QPointF& left, const QPointF& right) { return left.x() < right.x(); };
    // Looks for a neighbouring pair that does not strictly rise. Points with equal x count as such
    // a pair, and the stable sort then keeps them in their given order.
    if (std::adjacent_find(points.begin(), points.end(), [&](const QPointF& left, const QPointF& right) { return !before(left, right); }) == points.end())
        std::reverse(points.begin(), points.end());
    else
        std::stable_sort(points.begin(), points.end(), [](const QPointF& left, const QPointF& right) { return left.x() > right.x(); });
    const QRectF& data = layout.dataRect;
    std::vector<QPointF> positions;
    positions.reserve(points.size());
    for (const QPointF& point : points) {
        const double fx = fraction(point.x(), axis.minAbscissa, axis.maxAbscissa);
        const double fy = fraction(point.y(), axis.minOrdinate, axis.maxOrdinate);
        // Painter coordinates grow downwards, so the ordinate is measured up from the bottom edge.
        positions.emplace_back(data.x() + fx * data.width(), data.bottom() - fy * data.height());
    }
    return positions;
}

// Condenses a dense curve to one bar per pixel column, covering the heights the curve passes
// there. An empty result means that no two neighbouring points share a column, and draw() then
// strokes a line. The points (5.8, 10), (5.2, 30) and (4.5, 20) give column 5 the span 10 to 30
// and column 4 the span 20 to 30.
std::vector<QRectF> ChartDrawer::curveColumns(const std::vector<QPointF>& positions) const
{
    // The span is in painter coordinates, so `lowest` is the upper end on the screen.
    struct Column {
        double x;
        double lowest;
        double highest;

        void reach(double y)
        {
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    };
    std::vector<Column> columns;
    bool shared = false;
    for (std::size_t index = 0; index < positions.size(); ++index) {
        const double x = std::floor(positions[index].x());
        const double y = positions[index].y();
        if (!columns.empty() && columns.back().x == x) {
            shared = true;
            columns.back().reach(y);
            continue;
        }
        // Each bar reaches the frame beside it, as the line between them does.
        const double before = index == 0 ? y : positions[index - 1].y();
        if (!columns.empty())
            columns.back().reach(y);
        columns.push_back({x, std::min(y, before), std::max(y, before)});
    }
    if (!shared)
        return {};
    // Half the curve's width is added on every side, so that a flat stretch, whose span is 0,
    // still shows as thick as the line.
    const double half = defaultCurveWidth / 2;
    std::vector<QRectF> bars;
    bars.reserve(columns.size());
    for (const Column& column : columns)
        bars.emplace_back(column.x - half, column.lowest - half, 1 + defaultCurveWidth, column.highest - column.lowest + defaultCurveWidth);
    return bars;
}

// Colours repeat when there are more curves than colours: with three, curve 3 takes colour 0
// again. With none, the text colour stands in.
QColor ChartDrawer::curveColor(std::size_t index) const
{
    return dataColor.empty() ? textLegendColor : dataColor[index % dataColor.size()];
}

// Places a swatch and a name for each entry of dataNames, from left to right. Item and curve share
// an index, which is how draw() gives a swatch its curve's colour.
std::vector<ChartLegendItem> ChartDrawer::legendItems() const
{
    const double m = defaultMarginSpace;
    std::vector<QSizeF> sizes;
    double totalWidth = 0;
    double height = 0;
    for (const QString& name : dataNames) {
        sizes.push_back(textSize(textLegendFont, name));
        totalWidth += sizes.back().width();
        height = std::max(height, sizes.back().height());
    }
    QRectF box(0, 0, totalWidth + 32 + 4 * m, height);
    box.moveCenter(layout.legendRect.center());

    const double swatchHeight = 0.75 * defaultCurveWidth;
    double left = box.left();
    std::vector<ChartLegendItem> items;
    for (qsizetype at = 0; at < dataNames.size(); ++at) {
        ChartLegendItem item;
        // An entry takes a margin, 16 for the swatch, half a margin, the name and a margin: with a
        // margin of 10 and a name 40 wide, the next one starts 81 further on.
        left += m;
        item.swatchRect = QRectF(left, box.center().y() - swatchHeight / 2, 16, swatchHeight);
        left += 16 + m / 2;
        const double width = sizes[static_cast<std::size_t>(at)].width();
        item.textRect = QRectF(left, box.top(), width, box.height());
        item.text = dataNames[at];
        left += width + m;
        items.push_back(item);
    }
    return items;
}

void ChartDrawer::draw(QPainter& painter) const
{
    // Font, pen, brush and render hint change below; the matching restore() gives the caller its
    // painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(textLegendFont);
    painter.setPen(textLegendColor);

    const auto abscissaRects = abscissaLabelRects();
    for (std::size_t at = 0; at < abscissaRects.size(); ++at)
        painter.drawText(abscissaRects[at], Qt::AlignLeft | Qt::AlignVCenter, abscissaLabels.texts[static_cast<qsizetype>(at)]);
    const auto ordinateRects = ordinateLabelRects();
    for (std::size_t at = 0; at < ordinateRects.size(); ++at)
        painter.drawText(ordinateRects[at], Qt::AlignLeft | Qt::AlignVCenter, ordinateLabels.texts[static_cast<qsizetype>(at)]);

    for (const QRectF& line : separatorRects())
        painter.fillRect(line, seperatorColor);

    for (std::size_t curve = 0; curve < dataPoints.size(); ++curve) {
        const QColor color = curveColor(curve);
        const auto positions = curvePositions(curve);
        // Bars come first, so even two points in the same pixel column are drawn as a bar and not
        // as a stroke.
        if (const auto bars = curveColumns(positions); !bars.empty()) {
            for (const QRectF& bar : bars)
                painter.fillRect(bar, color);
            continue;
        }
        // A polyline needs two points, so a single one is shown as a dot twice as wide as the
        // curve.
        if (positions.size() == 1) {
            QRectF dot(0, 0, 2 * defaultCurveWidth, 2 * defaultCurveWidth);
            dot.moveCenter(positions.front());
            QPainterPath path;
            path.addEllipse(dot);
            painter.fillPath(path, color);
        } else if (positions.size() > 1) {
            QPen pen(color, defaultCurveWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // A stroke costs more than its length's worth as it grows: short
            // runs that share their end points, with round caps, draw the same line.
            for (std::size_t start = 0; start + 1 < positions.size(); start += strokeRun - 1) {
                // The last run may be shorter. With 20 points the runs start at 0, 7 and 14 and
                // hold 8, 8 and 6 points, each beginning on the point where the one before ended.
                const std::size_t count = std::min(strokeRun, positions.size() - start);
                painter.drawPolyline(positions.data() + start, static_cast<int>(count));
            }
        }
    }

    // The strokes left the pen in a curve's colour, so the legend's text needs its own set again.
    painter.setPen(textLegendColor);
    const auto items = legendItems();
    for (std::size_t at = 0; at < items.size(); ++at) {
        painter.fillRect(items[at].swatchRect, curveColor(at));
        painter.drawText(items[at].textRect, Qt::AlignLeft | Qt::AlignVCenter, items[at].text);
    }
    painter.restore();
}

} // namespace vellora
