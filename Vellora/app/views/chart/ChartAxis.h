#pragma once

namespace vellora {

// The range of values a chart's plot covers along each axis.
struct ChartAxis {
    double minAbscissa = 0;
    double maxAbscissa = 0;
    double minOrdinate = 0;
    double maxOrdinate = 0;
};

} // namespace vellora
