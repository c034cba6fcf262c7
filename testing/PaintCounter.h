#pragma once

#include <QtCore/QEvent>
#include <QtCore/QObject>

namespace vellora_testing {

// Counts the paints of the widget it filters the events of.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace vellora_testing
