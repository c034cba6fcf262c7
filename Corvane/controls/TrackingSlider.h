#pragma once

#include <QtWidgets/QSlider>

#include <functional>

namespace corvane {

// A slider that reports the phases of each drag, on the knob or from a click
// on the track (which moves the knob under the mouse and drags from there):
// willStart before the first move, isTracking before each further move, and
// didStop once the slider has delivered its last value. Its signals work as
// usual beside it.
class TrackingSlider : public QSlider {
    Q_OBJECT

public:
    enum class TrackingState { willStart, isTracking, didStop };

    explicit TrackingSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    // Called at every phase change, with the slider.
    std::function<void(TrackingSlider&)> trackingAction;
    // didStop between drags.
    TrackingState trackingState() const { return state; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void enter(TrackingState phase);
    void moveKnobUnder(const QPoint& position);

    TrackingState state = TrackingState::didStop;
    bool dragging = false;
};

} // namespace corvane
