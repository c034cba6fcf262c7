#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include <optional>

namespace corvane {

// A drawn rectangle with optional image contents and an opacity, for views
// that compose layers of their own. Property changes made inside an animated
// LayerTransaction animate; all others take effect at once. Main thread only.
class Layer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE applyOpacity)

public:
    explicit Layer(QObject* parent = nullptr);

    const std::optional<QImage>& contents() const { return layerContents; }
    void setContents(std::optional<QImage> contents);
    double opacity() const { return layerOpacity; }
    void setOpacity(double opacity);
    const QRectF& bounds() const { return layerBounds; }
    void setBounds(const QRectF& bounds);

    // Where the layer sits in its parent: the centre of its bounds goes to
    // `position`, turned and scaled by `transform` about that centre.
    const QPointF& position() const { return layerPosition; }
    void setPosition(const QPointF& position);
    const QTransform& transform() const { return layerTransform; }
    void setTransform(const QTransform& transform);
    // The rectangle the layer covers in its parent (the transformed bounds).
    QRectF frame() const;
    // Makes frame() `frame`: the centre goes to the frame's, and the bounds
    // take the size that the transform turns into the frame's size.
    void setFrame(const QRectF& frame);
    // Sets the frame as if the layer were not transformed (the bounds take the
    // rectangle's size, the centre its centre), then keeps the transform.
    void setTransformedFrame(const QRectF& frame);
    // Draws the layer in its parent's coordinates: placed and transformed, then draw().
    void drawInParent(QPainter& painter);

    // True from a change until the layer is drawn again.
    bool needsDisplay() const { return displayNeeded; }
    void setNeedsDisplay() { displayNeeded = true; }

    // Draws the contents over the bounds at the layer's opacity.
    virtual void draw(QPainter& painter);

    // Sets the contents (none clears them) without any animation.
    void setWithNoAnimation(std::optional<QImage> contents);
    // Replaces the contents with a fade of `duration` seconds (0: at once):
    // new contents over old ones appear in one step at full opacity; no new
    // contents fade the old ones out (they are kept, at opacity 0); contents
    // on an empty layer fade in from opacity 0.
    void setWithFadeEffect(double duration, std::optional<QImage> contents);

private:
    void applyOpacity(double opacity);

    std::optional<QImage> layerContents;
    double layerOpacity = 1;
    QRectF layerBounds;
    QPointF layerPosition;
    QTransform layerTransform;
    bool displayNeeded = true;
};

} // namespace corvane
