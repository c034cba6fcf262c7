#pragma once

#include <functional>

class QAbstractAnimation;

namespace corvane {

// The duration that animators (Animator.h) take, kept as a stack of groups:
// a group opened inside another has its own duration, and outside every group
// an animator takes `defaultMilliseconds`. A duration of 0 makes animators set
// their values at once. Main thread only.
class AnimationContext {
public:
    static constexpr int defaultMilliseconds = 250;

    // The duration of the innermost open group, else the default.
    static int currentMilliseconds();

    // Runs `changes` in a group of `milliseconds`: the animations its animators
    // start run together, and `completion`, when given, runs once they have all
    // ended, on a later turn of the event loop even when none was started.
    static void runAnimationGroup(int milliseconds, const std::function<void()>& changes,
        std::function<void()> completion = {});
    // Runs `changes` with every animator setting its values at once.
    static void runWithNoAnimation(const std::function<void()>& changes);

    // Hands a started-to-be animation to the innermost open group, or starts
    // it alone outside every group; it is deleted when it ends.
    static void add(QAbstractAnimation* animation);
};

} // namespace corvane
