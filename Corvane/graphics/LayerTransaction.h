#pragma once

#include <QtCore/QEasingCurve>

#include <functional>

namespace corvane {

// A group of layer changes that animate together over a duration; a
// duration of 0 applies them at once, without animation.
class LayerTransaction {
public:
    // Runs `changes` as one transaction: at once on this thread when `delay`
    // is 0, otherwise on the main thread once `delay` seconds have passed.
    static void animate(double delay, double duration, std::function<void()> changes);

    // The duration of the transaction being run on this thread; 0 outside one.
    static double currentDuration();
    static QEasingCurve currentTiming();

    // The standard timing curves.
    static QEasingCurve linear();
    static QEasingCurve easeIn();
    static QEasingCurve easeOut();
    static QEasingCurve easeInEaseOut();
    static QEasingCurve defaultTiming();

    // Layer resizing masks: sizable in width and height, centred in both.
    static constexpr int layerSizable = 2 | 16;
    static constexpr int layerCentered = 1 | 4 | 8 | 32;
};

} // namespace corvane
