/*
 * Paints a timeline and turns mouse and key events into calls of virtual hooks. Painting and
 * gestures both ask geometry() for the shapes, which it builds anew from the data getters, so a
 * clip edge stored by a hook counts from the next event or repaint on. Between events only the
 * kind of move, the grab offset and the tracking flag are kept: a left press sets them, moves read
 * them, and the release clears the move and the flag. Nothing here requests a repaint after a
 * hook; refresh() does that.
 */
#include "Vellora/app/views/player/TimelineSliderView.h"

#include "Corvane/graphics/QtCoordinates.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace vellora {

namespace {

constexpr double tickWidth = 1.5;
constexpr double tickGap = 2;
constexpr QSizeF gripSize{2, 24};

// Prints what a subclass left out; the base does nothing else.
void notOverridden(const char* hook)
{
    std::printf("%s is not overriden\n", hook);
    std::fflush(stdout);
}

// The minimum y becomes Qt's top, which is right only under the y-up transform that paintEvent
// sets.
QRectF qtRect(const platform::Rect& rect)
{
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

// The radius is capped at half the shorter side, so narrow shapes end in half circles: a clip 10
// wide gets 5 instead of 8.
QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double fitted = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, fitted, fitted);
    return path;
}

} // namespace

TimelineSliderView::TimelineSliderView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimelineSliderView::refresh()
{
    update();
}

// Hides QWidget::geometry(), which is not virtual: through a QWidget pointer the caller gets the
// widget's place in its parent, not these shapes.
TimelineGeometry TimelineSliderView::geometry() const
{
    return {platform::Rect(0, 0, width(), height()), clipStart(), clipEnd(), position()};
}

QSize TimelineSliderView::sizeHint() const
{
    return {320, 40};
}

void TimelineSliderView::seekPlayerPosition(double)
{
    notOverridden("seekPlayerPosition(_:)");
}

void TimelineSliderView::savePlayerClipStart(double)
{
    notOverridden("savePlayerClipStart(_:)");
}

void TimelineSliderView::savePlayerClipEnd(double)
{
    notOverridden("savePlayerClipEnd(_:)");
}

void TimelineSliderView::saveCurrentPosition()
{
    notOverridden("saveCurrentPosition()");
}

void TimelineSliderView::restoreCurrentPosition()
{
    notOverridden("restoreCurrentPosition()");
}

void TimelineSliderView::cleanCurrentPosition()
{
    notOverridden("cleanCurrentPosition()");
}

void TimelineSliderView::temporaryPause()
{
    notOverridden("temporaryPause()");
}

void TimelineSliderView::temporaryPlay()
{
    notOverridden("temporaryPlay()");
}

bool TimelineSliderView::shouldTrackMouseDown(platform::Point)
{
    return true;
}

void TimelineSliderView::drawSliderDecorations(QPainter&)
{
}

void TimelineSliderView::seekPreviousFrame()
{
    notOverridden("seekPreviousFrame()");
}

void TimelineSliderView::seekNextFrame()
{
    notOverridden("seekNextFrame()");
}

void TimelineSliderView::playPause()
{
    notOverridden("playPause()");
}

QColor TimelineSliderView::primaryColor() const
{
    return Qt::black;
}

QColor TimelineSliderView::secondaryColor() const
{
    return QApplication::palette().color(QPalette::WindowText);
}

QColor TimelineSliderView::accentColor()
{
    return QApplication::palette().color(QPalette::Highlight);
}

platform::Point TimelineSliderView::location(const QMouseEvent& event) const
{
    return corvane::fromQt(event.position(), height());
}

void TimelineSliderView::paintEvent(QPaintEvent*)
{
    const TimelineGeometry shape = geometry();
    // A widget too small for the margins, 14 at each side and 6 above and below, leaves the slider
    // no area.
    if (shape.sliderRect().isNull() || shape.sliderRect().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on the shapes' y-up coordinates can be used as they are, in the decorations hook
    // too.
    painter.setTransform(corvane::yUpTransform(height()));
    painter.setOpacity(isActive() ? 1.0 : 0.5);

    // The slider's box: the control colour inside a thin black outline.
    const QRectF slider = qtRect(shape.sliderRect());
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(roundedPath(slider, TimelineGeometry::cornerRadius));
    drawSlider(painter, shape);

    // The clip bar's box, the full height of the timeline, over the slider.
    const QRectF bar = qtRect(shape.clipBarRect()).intersected(QRectF(0, 0, width(), height()));
    // The bar is filled twice to cover the slider below it. When inactive, each fill is half
    // opaque, so with opaque palette colours a quarter of the stripes' strength is left instead of
    // half.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawPath(roundedPath(bar, TimelineGeometry::cornerRadius));
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(roundedPath(bar, TimelineGeometry::cornerRadius));
    drawClipBar(painter, shape);
}

// Runs twice in a repaint, first for the whole slider and then from drawClipBar for the part
// inside the clip. An override of drawSliderDecorations is therefore called twice as well and
// should only draw.
void TimelineSliderView::drawSlider(QPainter& painter, const TimelineGeometry& shape)
{
    const QRectF slider = qtRect(shape.sliderRect());
    const QRectF clip = qtRect(shape.clipRect());
    const QPainterPath sliderPath = roundedPath(slider, TimelineGeometry::cornerRadius);
    const QPainterPath clipPath = roundedPath(clip, TimelineGeometry::cornerRadius);

    painter.save();
    // Intersecting keeps the narrower clip set by drawClipBar; replacing it would paint the
    // stripes over the bar's frame.
    painter.setClipPath(sliderPath, Qt::IntersectClip);
    painter.strokePath(clipPath, QPen(Qt::black, 1));

    // The time line outside the clip is dimmed.
    QPainterPath outside = sliderPath;
    outside.addPath(clipPath);
    // Points inside both outlines count twice and stay unfilled, which leaves just the part of the
    // slider beside the clip.
    outside.setFillRule(Qt::OddEvenFill);
    painter.fillPath(outside, QColor(0, 0, 0, 77));

    const QColor tickColor(0, 0, 0, 128);
    // Stripes repeat every 3.5 points and stop before one would cross the right end: a slider from
    // 14 to 306 starts them at 16 and 19.5 and gets 83.
    for (QRectF tick(slider.left() + 2, slider.top(), tickWidth, slider.height()); tick.right() <= slider.right();
         tick.translate(tickWidth + tickGap, 0))
        painter.fillRect(tick, tickColor);

    drawSliderDecorations(painter);
    // The clip path cuts off the outer half of this line, so about 0.5 of its width shows.
    painter.strokePath(sliderPath, QPen(Qt::black, 1));

    if (showsCursor()) {
        const QRectF cursor = qtRect(shape.cursorRect());
        painter.fillPath(roundedPath(cursor, std::min(cursor.width(), cursor.height()) / 2), QColor::fromRgbF(0.98f, 0.98f, 0.98f));
    }
    // Without this the clip bar's box, painted next, would be cut to the slider's outline.
    painter.restore();
}

void TimelineSliderView::drawClipBar(QPainter& painter, const TimelineGeometry& shape)
{
    // Inside the clip the slider shows through the clip bar as it does beside it.
    painter.save();
    painter.setClipPath(roundedPath(qtRect(shape.clipRect()), TimelineGeometry::cornerRadius), Qt::IntersectClip);
    drawSlider(painter, shape);
    painter.restore();

    if (!showsClipControls())
        return;
    // The grips lie outside the clip rectangle, so they are drawn after the restore has lifted
    // that clipping.
    for (const platform::Rect& control : {shape.leftControlRect(), shape.rightControlRect()}) {
        QRectF grip(QPointF(), gripSize);
        grip.moveCenter(qtRect(control).center());
        painter.fillPath(roundedPath(grip, 1), Qt::black);
    }
}

void TimelineSliderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const platform::Point point = location(*event);
    // Saving and pausing come before the tracking test because the release calls temporaryPlay
    // whether or not the press was tracked. A refused press leaves the move at cursor, so its
    // release restores no position.
    saveCurrentPosition();
    temporaryPause();
    isTracking = shouldTrackMouseDown(point);
    if (!isTracking)
        return;
    const TimelineGeometry::Press press = geometry().press(point);
    currentMove = press.move;
    grabOffset = press.lastDelta;
    switch (press.move) {
    case TimelineGeometry::MouseMove::leftControl:
        savePlayerClipStart(press.fraction);
        // Seeks to the edge as the getter now reports it, not to the requested fraction, so a
        // subclass that adjusts the edge also decides which frame is shown.
        seekPlayerPosition(clipStart());
        break;
    case TimelineGeometry::MouseMove::rightControl:
        savePlayerClipEnd(press.fraction);
        seekPlayerPosition(clipEnd());
        break;
    case TimelineGeometry::MouseMove::cursor:
        seekPlayerPosition(press.fraction);
        cleanCurrentPosition();
        break;
    }
}

void TimelineSliderView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isTracking || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    // The offset stays as it was at the press, so the edge keeps its distance from the pointer.
    // The fraction is limited to 0...1 but not compared with the other clip edge, so a save hook
    // can be given a value beyond that edge.
    const double fraction = geometry().dragFraction(currentMove, grabOffset, location(*event));
    switch (currentMove) {
    case TimelineGeometry::MouseMove::cursor:
        seekPlayerPosition(fraction);
        break;
    case TimelineGeometry::MouseMove::leftControl:
        savePlayerClipStart(fraction);
        seekPlayerPosition(clipStart());
        break;
    case TimelineGeometry::MouseMove::rightControl:
        savePlayerClipEnd(fraction);
        seekPlayerPosition(clipEnd());
        break;
    }
}

void TimelineSliderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The move must be read before it is reset below, and the saved position restored before
    // playback resumes, so that playing goes on from there and not from the clip edge.
    if (currentMove != TimelineGeometry::MouseMove::cursor)
        restoreCurrentPosition();
    temporaryPlay();
    currentMove = TimelineGeometry::MouseMove::cursor;
    isTracking = false;
}

void TimelineSliderView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        seekPreviousFrame();
        break;
    case Qt::Key_Right:
        seekNextFrame();
        break;
    case Qt::Key_Space:
        playPause();
        break;
    default:
        // The base ignores the event, and returning skips the accept below, which would keep the
        // key from the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace vellora
