#pragma once

// Placing, swapping, fading and redrawing subviews. A filled or centred
// subview sits in its parent's grid layout (made on first use, no margins),
// in the one cell that every filled subview shares, so subviews stack and the
// later one is on top. A view's alpha is an opacity effect on it.

#include <QtCore/QPointF>
#include <QtWidgets/QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QMenu;
class QMouseEvent;

namespace corvane {

class Layer;

// Moves the view so that the centre of its frame is `centre`.
void setFrameCenter(QWidget& view, const QPointF& centre);
// Without a parent nothing; else the view takes its parent's whole area.
void fillSuperviewWithContraints(QWidget& view);
// Without a parent nothing; else the view keeps its size, centred in its parent.
void centerSuperviewWithContraints(QWidget& view);
// Without a parent nothing; else the view spans its parent's height (at the left) or width (at the top).
void addVFillContraintsToSuperview(QWidget& view);
void addHFillContraintsToSuperview(QWidget& view);
void addCenteredSubview(QWidget& parent, QWidget& subview);
// Adds `subview` above (or below) all others, filling the parent.
void addFilledSubview(QWidget& parent, QWidget& subview);
void addFilledSubviewAboveAll(QWidget& parent, QWidget& subview);
void addFilledSubviewBelowAll(QWidget& parent, QWidget& subview);
// Removes every subview (the last first), then adds `subview` filling the parent.
void setFilledSubview(QWidget& parent, QWidget& subview);
// The same with a cross-fade (below) when animated and the parent has subviews.
void setFilledSubview(QWidget& parent, QWidget& subview, bool animated);
// Runs `change` on the parent's subviews, then lays a picture of how the
// parent looked before over them, fading out over the current animation
// context's duration. At once when the parent is not shown.
void crossFade(QWidget& parent, const std::function<void()>& change);
// Removes every subview, the last first. A removed view is hidden and
// unparented: whoever made it owns it again.
void removeAllSubviews(QWidget& parent);
void removeFromSuperview(QWidget& view);
void addSubview(QWidget& parent, QWidget& subview, const QRect& frame);

double alphaValue(const QWidget& view);
// The effect that carries the view's alpha, made at alpha 1 on first use.
QGraphicsOpacityEffect& opacityEffect(QWidget& view);
void setAlphaValue(QWidget& view, double alpha);
// Shows or hides the view with a fade of `seconds`; at once when not above 0.
void setWithAnimation(QWidget& view, double seconds, bool isHidden);

// How strongly a view keeps its natural size, as the layout's size policy
// and stretch read it, in both orientations. A priority of
// `strongLayoutPriority` or more holds: a strong hugging priority keeps the
// view from growing past its size hint, a weak one lets it grow and take a
// share of the spare room (stretch 1); a strong compression resistance keeps
// it from shrinking below its minimum size hint, a weak one lets it shrink to
// almost nothing.
constexpr float requiredLayoutPriority = 1000;
constexpr float defaultHighLayoutPriority = 750;
constexpr float strongLayoutPriority = 500;
constexpr float defaultLowLayoutPriority = 250;
void setContentCompressionResistancePriority(QWidget& view, float priority);
void setContentHuggingPriority(QWidget& view, float priority);

// Whether "maximum y" is the view's bottom edge on screen (FlippedView,
// FlippedClipView) rather than its top, as for any other view.
bool isFlipped(const QWidget& view);

// Whether the view keeps the frame it is given (true) or is placed by its
// parent's layout, as the fill and centre operations above place it.
bool translatesAutoresizingMaskIntoConstraints(const QWidget& view);
// Takes the view out of its parent's layout, at the frame it has now.
void enableAutoresizingMask(QWidget& view);
// Leaves the view's place to its parent's layout: one outside it goes into
// the cell that filled subviews share.
void disableAutoresizingMask(QWidget& view);

// The cursors the views of the view's window set: shown while enabled (the
// default); while disabled the window shows the arrow wherever the pointer is
// in it.
void enableCursorRects(QWidget& view);
void disableCursorRects(QWidget& view);
bool areCursorRectsEnabled(const QWidget& view);
// Asks the view to set its cursors anew: it receives an event of
// cursorRectsInvalidatedEvent() on a later turn of the event loop.
void invalidateCursorRects(QWidget& view);
int cursorRectsInvalidatedEvent();

// Marks the view for redrawing.
void cp_setNeedsDisplay(QWidget& view);
// Gives the view a layer of its own, covering its bounds, unless it has one.
void cp_setWantsLayerIfNeeded(QWidget& view);
// The view's layer; none until it wants one.
Layer* cp_defaultLayer(const QWidget& view);

// Gives the view the keyboard focus, when it is in a shown window.
void makeSelfFirstResponder(QWidget& view);

// The event's position in the view's coordinates.
QPointF location(const QWidget& view, const QMouseEvent& event);
// Redraws the view on a later turn of the event loop; callable from any thread.
void asyncNeedsDisplay(QWidget& view);
// Where a window of `size` stands beside `anchor` (global coordinates) on the
// side `edge` on screen, `gap` away, centred along that side.
QPoint placedBeside(const QRect& anchor, const QSize& size, Qt::Edge edge, int gap);
// Pops the menu up at a point of the view; nothing while the view's window is not shown.
void popUpMenu(QWidget& view, QMenu& menu, const QPoint& point);
// Clips the view to a rectangle with rounded corners of `radius` that follows
// the view's size: the middle stretches, the corners keep the radius.
void setMask(QWidget& view, double cornerRadius);

} // namespace corvane
