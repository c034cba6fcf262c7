#pragma once

#include "Corvane/graphics/Shadow.h"

#include <functional>
#include <optional>

class QPainter;

namespace corvane {

// The painter that drawing goes to, kept per thread as a stack: push makes a
// painter current and saves its state, pop restores that state and makes the
// painter pushed before it current again. Each pushed context carries the
// shadow that the drawing helpers cast while it is current.
class GraphicsContext {
public:
    // The current painter; nullptr when nothing was pushed on this thread.
    static QPainter* current();
    static void push(QPainter& painter);
    // Nothing when nothing was pushed.
    static void pop();
    // Pushes `painter`, runs `block`, pops.
    static void useTemporaryContext(QPainter& painter, const std::function<void()>& block);

    // The shadow of the current context; none without a context or a shadow.
    static std::optional<Shadow> shadow();
    // Sets the current context's shadow; nothing without a context.
    static void setShadow(const std::optional<Shadow>& shadow);
    // The shadow `painter` casts: the current context's when `painter` is the current one.
    static std::optional<Shadow> shadowOf(const QPainter& painter);
};

} // namespace corvane
