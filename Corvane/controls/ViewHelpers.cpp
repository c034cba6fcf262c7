/*
 * Places, stacks, fades and sizes widgets with free functions that keep no state of their own
 * beyond one event number. Filling and centring go through one shared grid cell of the parent,
 * where views overlap and the stacking order decides which is on top. Fades run on a graphics
 * opacity effect or on a picture of the old content, and their completion handlers hold guarded
 * pointers because a widget may be gone by then. Layout priorities are turned into size policy
 * flags, and cursor rects are switched per window.
 */
#include "Corvane/controls/ViewHelpers.h"

#include "Corvane/controls/AnimationContext.h"
#include "Corvane/controls/Animator.h"
#include "Corvane/controls/CursorRectsSwitch.h"
#include "Corvane/controls/FadingPictureView.h"
#include "Corvane/controls/RoundedMask.h"
#include "Corvane/graphics/Layer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSizePolicy>

#include <cmath>
#include <optional>
#include <limits>
#include <utility>

namespace corvane {

namespace {

// Gives the parent's grid, making one without margins or spacing if it has no layout, so that the
// cell covers the whole parent. Null means the parent has another kind of layout, which is left
// alone.
QGridLayout* gridOf(QWidget& parent)
{
    if (auto* grid = qobject_cast<QGridLayout*>(parent.layout()))
        return grid;
    if (parent.layout())
        return nullptr;
    auto* grid = new QGridLayout(&parent);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

// Puts the view in its parent's shared cell with that alignment (none fills).
void placeInParent(QWidget& view, Qt::Alignment alignment)
{
    QWidget* parent = view.parentWidget();
    if (!parent)
        return;
    // Gives the view a frame at once; where there is no grid to use, this is its only placement.
    view.setGeometry(parent->rect());
    if (QGridLayout* grid = gridOf(*parent)) {
        // Taken out first so that a view placed again does not sit in the grid twice.
        grid->removeWidget(&view);
        grid->addWidget(&view, 0, 0, alignment);
    }
    view.show();
}

QSizePolicy::Policy withFlag(QSizePolicy::Policy policy, int flags, bool on)
{
    const int value = on ? (policy | flags) : (policy & ~flags);
    return static_cast<QSizePolicy::Policy>(value);
}

// Changes the given flags on both axes and leaves the other policy bits alone; without a stretch
// value the present stretch factors stay.
void setPolicyFlags(QWidget& view, int flags, bool on, std::optional<int> stretch)
{
    QSizePolicy policy = view.sizePolicy();
    policy.setHorizontalPolicy(withFlag(policy.horizontalPolicy(), flags, on));
    policy.setVerticalPolicy(withFlag(policy.verticalPolicy(), flags, on));
    if (stretch) {
        policy.setHorizontalStretch(*stretch);
        policy.setVerticalStretch(*stretch);
    }
    view.setSizePolicy(policy);
}

// Lists the direct child widgets, leaving out child windows such as dialogs. The list is a copy
// with guarded pointers, so callers can reparent or delete children while going through it.
std::vector<QPointer<QWidget>> subviewsOf(const QWidget& parent)
{
    std::vector<QPointer<QWidget>> subviews;
    for (QObject* child : parent.children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
            subviews.emplace_back(widget);
    }
    return subviews;
}

} // namespace

void setFrameCenter(QWidget& view, const QPointF& centre)
{
    // The centre is in the parent's coordinates: a 30 by 20 view centred on (50, 40) moves to (35,
    // 30).
    view.move(QPointF(centre.x() - view.width() / 2.0, centre.y() - view.height() / 2.0).toPoint());
}

void fillSuperviewWithContraints(QWidget& view)
{
    placeInParent(view, {});
}

void centerSuperviewWithContraints(QWidget& view)
{
    placeInParent(view, Qt::AlignCenter);
}

void addVFillContraintsToSuperview(QWidget& view)
{
    // Only the horizontal axis is aligned, so the grid still stretches the view over the full
    // height while its width is held to the size hint.
    placeInParent(view, Qt::AlignLeft);
}

void addHFillContraintsToSuperview(QWidget& view)
{
    placeInParent(view, Qt::AlignTop);
}

void addCenteredSubview(QWidget& parent, QWidget& subview)
{
    subview.setParent(&parent);
    subview.raise();
    centerSuperviewWithContraints(subview);
}

void addFilledSubview(QWidget& parent, QWidget& subview)
{
    subview.setParent(&parent);
    subview.raise();
    fillSuperviewWithContraints(subview);
}

void addFilledSubviewAboveAll(QWidget& parent, QWidget& subview)
{
    addFilledSubview(parent, subview);
}

void addFilledSubviewBelowAll(QWidget& parent, QWidget& subview)
{
    subview.setParent(&parent);
    subview.lower();
    fillSuperviewWithContraints(subview);
}

void setFilledSubview(QWidget& parent, QWidget& subview)
{
    // Emptying comes first, so a subview that is already in this parent is taken out and then
    // added again rather than lost.
    removeAllSubviews(parent);
    addFilledSubview(parent, subview);
}

void setFilledSubview(QWidget& parent, QWidget& subview, bool animated)
{
    if (!animated || subviewsOf(parent).empty()) {
        setFilledSubview(parent, subview);
        return;
    }
    crossFade(parent, [&] { setFilledSubview(parent, subview); });
}

void crossFade(QWidget& parent, const std::function<void()>& change)
{
    if (!parent.isVisible()) {
        change();
        return;
    }
    // The old views only go away: a picture of them, taken once, fades out
    // over the new ones, which draw as they would without a fade.
    QPixmap before = parent.grab();
    // Must run after the grab, which needs the old content, and before the picture is added, so
    // that the picture lies on top and is not removed by the change itself.
    change();
    auto* picture = new FadingPictureView(std::move(before), parent);
    addFilledSubview(parent, *picture);
    AnimationContext::runAnimationGroup(
        AnimationContext::currentMilliseconds(), [&] { animator(*picture, true).set("opacity", 0.0); },
        [picture = QPointer<FadingPictureView>(picture)] { delete picture.data(); });
}

// Detaches the view without deleting it, so it has no parent to own it afterwards. Clearing the
// graphics effect also drops any alpha set here, and the view comes back opaque.
void removeFromSuperview(QWidget& view)
{
    if (QWidget* parent = view.parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(&view);
    view.hide();
    view.setGraphicsEffect(nullptr);
    view.setParent(nullptr);
}

void removeAllSubviews(QWidget& parent)
{
    auto subviews = subviewsOf(parent);
    for (auto view = subviews.rbegin(); view != subviews.rend(); ++view) {
        // Removing one view may have deleted another, which leaves a null entry.
        if (*view)
            removeFromSuperview(**view);
    }
}

void addSubview(QWidget& parent, QWidget& subview, const QRect& frame)
{
    subview.setGeometry(frame);
    subview.setParent(&parent);
    subview.show();
}

double alphaValue(const QWidget& view)
{
    // No effect, or one of another kind, reads as fully opaque.
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// Gives the view's opacity effect, installing one if needed; an effect of another kind is
// replaced, as a widget holds just one.
QGraphicsOpacityEffect& opacityEffect(QWidget& view)
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect()))
        return *effect;
    auto* effect = new QGraphicsOpacityEffect(&view);
    // A new effect starts partly transparent by default, so it is set opaque before use.
    effect->setOpacity(1);
    view.setGraphicsEffect(effect);
    return *effect;
}

void setAlphaValue(QWidget& view, double alpha)
{
    // An opaque view needs no effect, which would only cost drawing time.
    if (alpha >= 1 && !view.graphicsEffect())
        return;
    opacityEffect(view).setOpacity(alpha);
}

void setWithAnimation(QWidget& view, double seconds, bool isHidden)
{
    const double target = isHidden ? 0 : 1;
    // Written as a negation so that NaN, like zero and negative times, takes the immediate path.
    if (!(seconds > 0)) {
        view.setHidden(isHidden);
        setAlphaValue(view, target);
        return;
    }
    // A hidden view becomes visible at alpha 0 and fades in from there; one already showing starts
    // from its present alpha.
    if (view.isHidden()) {
        setAlphaValue(view, 0);
        view.show();
    }
    // Past the range of milliseconds counts as the longest fade.
    const int milliseconds = seconds * 1000 < std::numeric_limits<int>::max() ? static_cast<int>(std::ceil(seconds * 1000))
                                                                              : std::numeric_limits<int>::max();
    // The time was rounded up, so 0.0004 seconds runs as 1 millisecond, not 0. Hiding waits for
    // the completion handler, as a view hidden at the start would show no fade.
    AnimationContext::runAnimationGroup(
        milliseconds, [&] { animator(view, true).setAlphaValue(target); },
        [view = QPointer<QWidget>(&view), isHidden] {
            if (view)
                view->setHidden(isHidden);
        });
}

void setContentCompressionResistancePriority(QWidget& view, float priority)
{
    // A priority equal to the threshold counts as strong.
    const bool shrinks = priority < strongLayoutPriority;
    setPolicyFlags(view, QSizePolicy::ShrinkFlag, shrinks, std::nullopt);
    // Layouts shrink a view down to its minimum size hint only: a weak
    // resistance sets a minimum of its own, a strong one takes the hint again.
    view.setMinimumSize(shrinks ? QSize(1, 1) : QSize(0, 0));
}

void setContentHuggingPriority(QWidget& view, float priority)
{
    // Weak hugging lets the view grow and claim spare space with stretch 1; strong hugging clears
    // both flags and the stretch, which holds it to its size hint.
    const bool grows = priority < strongLayoutPriority;
    setPolicyFlags(view, QSizePolicy::GrowFlag | QSizePolicy::ExpandFlag, grows, grows ? 1 : 0);
}

bool isFlipped(const QWidget& view)
{
    return view.property("flipped").toBool();
}

// True when no layout of the parent manages the view, which includes a view without a parent.
bool translatesAutoresizingMaskIntoConstraints(const QWidget& view)
{
    const QWidget* parent = view.parentWidget();
    return !parent || !parent->layout() || parent->layout()->indexOf(&view) < 0;
}

void enableAutoresizingMask(QWidget& view)
{
    // Past this check the parent and its layout are known to exist, so both can be used directly
    // below.
    if (translatesAutoresizingMaskIntoConstraints(view))
        return;
    const QRect frame = view.geometry();
    view.parentWidget()->layout()->removeWidget(&view);
    view.setGeometry(frame);
}

void disableAutoresizingMask(QWidget& view)
{
    if (translatesAutoresizingMaskIntoConstraints(view))
        placeInParent(view, {});
}

void enableCursorRects(QWidget& view)
{
    CursorRectsSwitch::of(*view.window()).setEnabled(true);
}

void disableCursorRects(QWidget& view)
{
    CursorRectsSwitch::of(*view.window()).setEnabled(false);
}

bool areCursorRectsEnabled(const QWidget& view)
{
    const CursorRectsSwitch* cursors = CursorRectsSwitch::find(*view.window());
    // A window for which no switch is found counts as enabled.
    return !cursors || cursors->isEnabled();
}

int cursorRectsInvalidatedEvent()
{
    // Registered on the first call only, so senders and receivers compare against the same number
    // for the whole run.
    static const int type = QEvent::registerEventType();
    return type;
}

void invalidateCursorRects(QWidget& view)
{
    // The event queue takes ownership of the event, so it has to be on the heap.
    QCoreApplication::postEvent(&view, new QEvent(static_cast<QEvent::Type>(cursorRectsInvalidatedEvent())));
}

void cp_setNeedsDisplay(QWidget& view)
{
    view.update();
}

void cp_setWantsLayerIfNeeded(QWidget& view)
{
    // Keeps a second call from adding another layer; the lookup goes by type among the view's
    // direct children.
    if (cp_defaultLayer(view))
        return;
    auto* layer = new Layer(&view);
    layer->setFrame(QRectF(view.rect()));
}

Layer* cp_defaultLayer(const QWidget& view)
{
    return view.findChild<Layer*>(QString(), Qt::FindDirectChildrenOnly);
}

void makeSelfFirstResponder(QWidget& view)
{
    if (view.window()->isVisible())
        view.setFocus(Qt::OtherFocusReason);
}

QPointF location(const QWidget& view, const QMouseEvent& event)
{
    // Goes through global coordinates, so the event may have been delivered to a different widget.
    return view.mapFromGlobal(event.globalPosition());
}

void asyncNeedsDisplay(QWidget& view)
{
    // Queued, so the update runs later in the view's own thread, and is dropped if the view is
    // destroyed first.
    QMetaObject::invokeMethod(&view, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

// Gives the top-left corner for a box of that size, centred along the chosen edge. QRect's right()
// and bottom() are the last pixel inside, hence the + 1: an anchor at x 10 with width 20 has
// right() 29, and a gap of 5 puts the box at 35.
QPoint placedBeside(const QRect& anchor, const QSize& size, Qt::Edge edge, int gap)
{
    switch (edge) {
    case Qt::TopEdge:
        return {anchor.center().x() - size.width() / 2, anchor.top() - gap - size.height()};
    case Qt::BottomEdge:
        return {anchor.center().x() - size.width() / 2, anchor.bottom() + 1 + gap};
    case Qt::LeftEdge:
        return {anchor.left() - gap - size.width(), anchor.center().y() - size.height() / 2};
    case Qt::RightEdge:
        break;
    }
    return {anchor.right() + 1 + gap, anchor.center().y() - size.height() / 2};
}

void popUpMenu(QWidget& view, QMenu& menu, const QPoint& point)
{
    if (!view.window()->isVisible())
        return;
    // The point is in the view's coordinates, and popup() returns without waiting for a choice.
    menu.popup(view.mapToGlobal(point));
}

void setMask(QWidget& view, double cornerRadius)
{
    RoundedMask::apply(view, cornerRadius);
}

} // namespace corvane
