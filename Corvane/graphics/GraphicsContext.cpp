/*
 * Keeps a per-thread stack of painters, each entry with its own optional shadow, and answers
 * queries from the top entry. push and pop must be balanced, since each pop undoes one
 * QPainter::save.
 */
#include "Corvane/graphics/GraphicsContext.h"

#include <QtGui/QPainter>

#include <vector>

namespace corvane {

namespace {

struct PushedContext {
    // Not owned: the painter must outlive its entry, because pop calls restore on it.
    QPainter* painter;
    std::optional<Shadow> shadow;
};

std::vector<PushedContext>& stack()
{
    thread_local std::vector<PushedContext> contexts;
    return contexts;
}

} // namespace

QPainter* GraphicsContext::current()
{
    return stack().empty() ? nullptr : stack().back().painter;
}

void GraphicsContext::push(QPainter& painter)
{
    painter.save();
    // A new context starts without a shadow, even when the same painter is pushed again.
    stack().push_back({&painter, std::nullopt});
}

void GraphicsContext::pop()
{
    if (stack().empty())
        return;
    // Taken before pop_back, which destroys the entry.
    QPainter* painter = stack().back().painter;
    stack().pop_back();
    painter->restore();
}

void GraphicsContext::useTemporaryContext(QPainter& painter, const std::function<void()>& block)
{
    push(painter);
    // The block must leave the stack as deep as it found it, or pop removes another entry.
    block();
    pop();
}

std::optional<Shadow> GraphicsContext::shadow()
{
    return stack().empty() ? std::nullopt : stack().back().shadow;
}

void GraphicsContext::setShadow(const std::optional<Shadow>& shadow)
{
    if (!stack().empty())
        stack().back().shadow = shadow;
}

std::optional<Shadow> GraphicsContext::shadowOf(const QPainter& painter)
{
    // Compares addresses with the top entry only, so a painter further down gets no shadow.
    return current() == &painter ? shadow() : std::nullopt;
}

} // namespace corvane
