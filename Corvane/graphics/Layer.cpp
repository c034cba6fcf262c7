/*
 * Holds a layer's contents, opacity and geometry and paints them with a QPainter. The setters
 * store a value and mark the layer for display, and draw clears the mark. Opacity is the one value
 * animated here: setOpacity consults the current LayerTransaction, and the animation writes back
 * through the opacity property. The fade functions wrap these setters in transactions of zero or
 * longer duration to choose between a jump and a fade.
 */
#include "Corvane/graphics/Layer.h"

#include "Corvane/graphics/LayerTransaction.h"

#include <QtCore/QPropertyAnimation>

#include <utility>

namespace corvane {

Layer::Layer(QObject* parent) : QObject(parent) {}

void Layer::setContents(std::optional<QImage> contents)
{
    layerContents = std::move(contents);
    setNeedsDisplay();
}

void Layer::setOpacity(double opacity)
{
    const double duration = LayerTransaction::currentDuration();
    if (duration <= 0) {
        applyOpacity(opacity);
        return;
    }
    // The property's writer is applyOpacity, not setOpacity, so the animation's steps do not start
    // further animations.
    auto* animation = new QPropertyAnimation(this, "opacity", this);
    // Seconds become whole milliseconds: 0.25 gives 250.
    animation->setDuration(static_cast<int>(duration * 1000));
    animation->setEasingCurve(LayerTransaction::currentTiming());
    animation->setStartValue(layerOpacity);
    animation->setEndValue(opacity);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void Layer::applyOpacity(double opacity)
{
    layerOpacity = opacity;
    setNeedsDisplay();
}

void Layer::setBounds(const QRectF& bounds)
{
    layerBounds = bounds;
    setNeedsDisplay();
}

void Layer::setPosition(const QPointF& position)
{
    layerPosition = position;
    setNeedsDisplay();
}

void Layer::setTransform(const QTransform& transform)
{
    layerTransform = transform;
    setNeedsDisplay();
}

QRectF Layer::frame() const
{
    const QSizeF size = layerBounds.size();
    const QRectF aroundCentre(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    // Bounds of 40 by 20 under a quarter turn at position (100, 100) give a 20 by 40 frame
    // starting at (90, 80).
    return layerTransform.mapRect(aroundCentre).translated(layerPosition);
}

void Layer::setFrame(const QRectF& frame)
{
    const QRectF wanted(QPointF(), frame.size());
    // With a scale of 2, a 40 by 20 frame needs bounds of 20 by 10. A transform that cannot be
    // inverted leaves the frame's size as it is.
    const QSizeF size = layerTransform.isInvertible() ? layerTransform.inverted().mapRect(wanted).size() : frame.size();
    layerBounds.setSize(size);
    layerPosition = frame.center();
    setNeedsDisplay();
}

void Layer::setTransformedFrame(const QRectF& frame)
{
    const QTransform kept = layerTransform;
    // Under the identity, setFrame takes the rectangle's size unchanged; the real transform is put
    // back afterwards.
    layerTransform = QTransform();
    setFrame(frame);
    layerTransform = kept;
}

void Layer::drawInParent(QPainter& painter)
{
    painter.save();
    // The painter applies the last step first: the bounds' centre goes to the origin, is
    // transformed there, then moves to the position. Passing true adds to the parent's transform
    // instead of replacing it.
    painter.translate(layerPosition);
    painter.setTransform(layerTransform, true);
    painter.translate(-layerBounds.center());
    draw(painter);
    painter.restore();
}

void Layer::draw(QPainter& painter)
{
    // Cleared before the contents are checked, so an empty layer also counts as drawn.
    displayNeeded = false;
    if (!layerContents)
        return;
    painter.save();
    // Multiplying keeps an opacity already set on the painter: 0.5 under 0.5 draws at 0.25.
    painter.setOpacity(painter.opacity() * layerOpacity);
    painter.drawImage(layerBounds, *layerContents);
    painter.restore();
}

void Layer::setWithNoAnimation(std::optional<QImage> contents)
{
    LayerTransaction::animate(0, 0, [&] { setContents(std::move(contents)); });
}

void Layer::setWithFadeEffect(double duration, std::optional<QImage> contents)
{
    if (layerContents && contents) {
        LayerTransaction::animate(0, duration, [&] {
            setContents(std::move(contents));
            setOpacity(1);
        });
    } else if (layerContents) {
        // Jumping to 1 first gives the fade out a full start, since an animation begins at the
        // stored opacity.
        LayerTransaction::animate(0, 0, [&] { setOpacity(1); });
        LayerTransaction::animate(0, duration, [&] { setOpacity(0); });
    } else {
        // Opacity drops to 0 before the contents arrive, so they are not shown at full strength
        // before fading in.
        LayerTransaction::animate(0, 0, [&] {
            setOpacity(0);
            setContents(std::move(contents));
        });
        LayerTransaction::animate(0, duration, [&] { setOpacity(1); });
    }
}

} // namespace corvane
