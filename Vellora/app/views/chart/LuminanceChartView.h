#pragma once

#include "Vellora/app/views/chart/ChartDrawer.h"

#include <QtCore/QPointF>
#include <QtWidgets/QWidget>

#include <vector>

namespace vellora {

// Plots each frame's measured luminance and the luminance deflickering aims
// at, against the frame number (from 1), over separator lines, with number
// labels on both axes and a legend. Setting the data changes nothing shown
// until reloadChart(), which computes the axes and the labels once; a paint
// only lays the chart out for the current size and draws it.
class LuminanceChartView : public QWidget {
    Q_OBJECT

public:
    explicit LuminanceChartView(QWidget* parent = nullptr);

    int luminanceCount() const { return privateLuminanceCount; }
    void setLuminanceCount(int count) { privateLuminanceCount = count; }
    const std::vector<QPointF>& originalLuminances() const { return privateOriginalLuminances; }
    void setOriginalLuminances(std::vector<QPointF> points) { privateOriginalLuminances = std::move(points); }
    const std::vector<QPointF>& expectedLuminances() const { return privateExpectedLuminances; }
    void setExpectedLuminances(std::vector<QPointF> points) { privateExpectedLuminances = std::move(points); }

    void reloadChart();

    // What the next paint draws from (its layout is the last paint's).
    const ChartDrawer& chartDrawer() const { return privateChartDrawer; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUp();
    void takeStyle();

    int privateLuminanceCount = 1;
    std::vector<QPointF> privateOriginalLuminances;
    std::vector<QPointF> privateExpectedLuminances;
    ChartDrawer privateChartDrawer;
};

} // namespace vellora
