/*
 * Feeds two luminance curves to a ChartDrawer and paints the result. Construction fixes the value
 * range, curve names and colours; reloadChart() copies the stored points into the drawer and runs
 * its axis and label stages; a paint runs only the layout stage and draws. A font or palette
 * change renews the style and the labels but leaves the data and the axis as they were.
 */
#include "Vellora/app/views/chart/LuminanceChartView.h"

#include "Vellora/app/views/common/NamedColors.h"
#include "Vellora/app/views/common/SystemColors.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

namespace vellora {

LuminanceChartView::LuminanceChartView(QWidget* parent)
    : QWidget(parent)
{
    setUp();
}

void LuminanceChartView::setUp()
{
    privateChartDrawer.minOrdinate = 0;
    privateChartDrawer.maxOrdinate = 1;
    privateChartDrawer.deltaOrdinate = 0.03;
    privateChartDrawer.abscissaFractionDigits = 0;
    privateChartDrawer.ordinateFractionDigits = 2;
    privateChartDrawer.dataNames = {TextLocalizer::localize(QStringLiteral("ChartLegendOriginalLuminances")),
                                    TextLocalizer::localize(QStringLiteral("ChartLegendCorrectedLuminances"))};
    // Same order as the names above and the points in reloadChart(): the original curve first, the
    // expected one second.
    privateChartDrawer.dataColor = {NamedColors::named(u"ChartPrimaryCurveColor"), NamedColors::named(u"ChartSecondaryCurveColor")};
    takeStyle();
}

void LuminanceChartView::takeStyle()
{
    privateChartDrawer.textLegendColor = SystemColors::label(palette());
    privateChartDrawer.seperatorColor = SystemColors::secondaryLabel(palette());
    privateChartDrawer.textLegendFont = font();
}

void LuminanceChartView::reloadChart()
{
    privateChartDrawer.defaultMinAbscissa = 1;
    privateChartDrawer.defaultMaxAbscissa = static_cast<double>(privateLuminanceCount);
    privateChartDrawer.dataPoints = {privateOriginalLuminances, privateExpectedLuminances};
    // The labels are made from the axis, so the axis has to be computed first.
    privateChartDrawer.reloadAxis();
    privateChartDrawer.reloadLabels();
    update();
}

void LuminanceChartView::paintEvent(QPaintEvent*)
{
    // Laying out on every paint means a resize needs no handler of its own.
    privateChartDrawer.layOut(QRectF(rect()));
    QPainter painter(this);
    privateChartDrawer.draw(painter);
}

void LuminanceChartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Label sizes depend on the font, so a new font measures them again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        takeStyle();
        privateChartDrawer.reloadLabels();
        update();
    }
}

} // namespace vellora
