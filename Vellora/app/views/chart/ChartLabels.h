#pragma once

#include <QtCore/QSizeF>
#include <QtCore/QStringList>

#include <vector>

namespace vellora {

// The labels along one axis of a chart, in the order they are spread, with the
// size each takes when drawn and the largest width and height among them.
struct ChartLabels {
    QStringList texts;
    std::vector<QSizeF> sizes;
    QSizeF maxSize{0, 0};
};

} // namespace vellora
