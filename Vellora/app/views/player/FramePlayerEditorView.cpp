/*
 * Shows the frame a player delivers and keeps an editing tool laid over it. A state or edition
 * notification ends in playerDidChangeState(), which swaps the held image, tells the transition
 * how to fade and glide, and has the tool lay itself out again. Painting comes later and makes the
 * scaled pixmap when it is first needed, so a state change only has to empty it. Image, pixmap and
 * transition must therefore change together, with the old values read before they are overwritten.
 */
#include "Vellora/app/views/player/FramePlayerEditorView.h"

#include "Vellora/app/common/QtImage.h"
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/output/FramePlayer.h"

#include "Corvane/graphics/QtCoordinates.h"
#include "Corvane/graphics/RectGeometry.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsOpacityEffect>

namespace vellora {

namespace {

constexpr int fadeMilliseconds = 200;

// Setting the new effect deletes the view's previous one and, with it, that fade's animation, so a
// fade cut short does not reach its `finished`. The owner is the connection's context: once it is
// gone, nothing is called.
void fadeOpacity(QWidget* view, double from, double to, QObject* owner, std::function<void()> finished = {})
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(from);
    view->setGraphicsEffect(effect);
    // The animation goes with its effect, which a later fade of the same view replaces.
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // Queued, so that removing the effect never deletes the animation inside its own signal.
    QObject::connect(
        animation, &QPropertyAnimation::finished, owner,
        [view = QPointer<QWidget>(view), shownEffect = QPointer<QGraphicsEffect>(effect), to, finished] {
            // An opaque view needs no effect and drops it. A view faded to 0 keeps its effect, or
            // it would reappear before it is deleted. The comparison spares the effect of a newer
            // fade if this queued call arrives late.
            if (view && to >= 1 && view->graphicsEffect() == shownEffect)
                view->setGraphicsEffect(nullptr);
            if (finished)
                finished();
        },
        Qt::QueuedConnection);
    animation->start();
}

} // namespace

FramePlayerEditorView::FramePlayerEditorView(QWidget* parent)
    : QWidget(parent)
    , followed([this] { playerDidChangeState(true); })
{
    setObjectName(QStringLiteral("player.editor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&pictureTransition, &PictureTransition::stepped, this, qOverload<>(&QWidget::update));
    connect(&pictureTransition, &PictureTransition::refitStepped, this, &FramePlayerEditorView::reloadToolLayers);
}

void FramePlayerEditorView::setFramePlayer(const std::shared_ptr<FramePlayer>& player)
{
    if (player == boundPlayer)
        return;
    // The old subscriptions go before the new player's are made; a null player leaves none, and
    // the call below then clears the image.
    followed.unsubscribe();
    boundPlayer = player;
    if (boundPlayer)
        followed.subscribe({{FramePlayerQueue::didChangeStateNotification(), boundPlayer.get()},
                            {Timelapse::didChangeEditionNotification(), boundPlayer->timelapse().get()}});
    playerDidChangeState(false);
}

void FramePlayerEditorView::playerDidChangeState(bool animated)
{
    const std::optional<platform::Image>& delivered = boundPlayer ? boundPlayer->displayedImage() : std::nullopt;
    // Compares object identity, not pixels, so an edition change that leaves the same image keeps
    // the pixmap. `*image` is reached only when both sides hold a value.
    const bool isNew = delivered.has_value() != image.has_value() || (delivered && !delivered->isSameObject(*image));
    // Read before `image` changes, because the rectangle is computed from the image's size.
    const QRectF shownBefore = shownQtRect();
    if (isNew) {
        // The lambda copies the old pixmap for the fade, so this must come before `scaled` is
        // emptied.
        pictureTransition.replace([shownPixmap = scaled] { return shownPixmap; }, animated);
        image = delivered;
        scaled = QPixmap();
        update();
    }
    pictureTransition.refit(shownBefore, corvane::toQt(imageRect(), height()), animated);
    reloadToolLayers();
    if (isNew && image)
        Q_EMIT imageShown();
}

platform::Rect FramePlayerEditorView::drawingRect() const
{
    return corvane::shrunkBy(platform::Rect(0, 0, width(), height()), contentMargin);
}

platform::Rect FramePlayerEditorView::imageRect() const
{
    const platform::Rect drawing = drawingRect();
    // Without an image the whole drawing area counts as the image rectangle, so it is still
    // painted black.
    if (!image || drawing.isNull())
        return drawing;
    // In a drawing area of 800 by 600, an image of 1600 by 900 becomes 800 by 450, with 75 points
    // free above and below.
    return corvane::fitting(platform::Rect(0, 0, image->width(), image->height()), drawing);
}

QRectF FramePlayerEditorView::shownQtRect() const
{
    return pictureTransition.shownRect(corvane::toQt(imageRect(), height()));
}

platform::Rect FramePlayerEditorView::shownImageRect() const
{
    return corvane::fromQt(shownQtRect(), height());
}

QSize FramePlayerEditorView::sizeHint() const
{
    if (image)
        return {image->width(), image->height()};
    return {100, 100};
}

void FramePlayerEditorView::setEditingTool(FramePlayerEditorTool editingTool)
{
    if (editingTool == tool)
        return;
    tool = editingTool;
    switch (tool) {
    case FramePlayerEditorTool::crop:
        if (!qobject_cast<CropFramePlayerEditorToolView*>(installedToolView))
            setToolView(new CropFramePlayerEditorToolView);
        break;
    case FramePlayerEditorTool::none:
        setToolView(nullptr);
        break;
    }
    reloadToolLayers();
}

void FramePlayerEditorView::setToolView(FramePlayerEditorToolView* view)
{
    QPointer<FramePlayerEditorToolView> old = installedToolView;
    installedToolView = view;
    if (view) {
        view->setEditorView(this);
        view->setParent(this);
        view->setGeometry(rect());
        // setParent() hides a widget, so it has to be shown explicitly.
        view->show();
        view->raise();
        view->prepareForEditor();
        fadeOpacity(view, 0, 1, this);
    }
    // The old view stays a child until its fade ends, so for a moment two tool views can exist
    // while installedToolView names only the new one.
    if (old)
        fadeOpacity(old, 1, 0, this, [old] {
            if (old)
                old->deleteLater();
        });
}

void FramePlayerEditorView::reloadToolLayers()
{
    if (installedToolView)
        installedToolView->reloadLayers();
}

void FramePlayerEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Goes through the children rather than installedToolView, so that a tool still fading out is
    // resized too.
    for (auto* child : findChildren<FramePlayerEditorToolView*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
    // Ends the glide first, so the tool is laid out on the final rectangle.
    pictureTransition.endRefit();
    reloadToolLayers();
}

void FramePlayerEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF target = corvane::toQt(imageRect(), height());
    const QRectF shown = pictureTransition.shownRect(target);
    painter.fillRect(shown, Qt::black);
    pictureTransition.draw(painter, shown, [&] { drawImage(painter, target, shown); });
}

void FramePlayerEditorView::drawImage(QPainter& painter, const QRectF& target, const QRectF& shown)
{
    if (!image || target.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (target.size() * ratio).toSize();
    // The pixmap is sized for the target, not for the gliding rectangle, so a glide does not
    // rescale at each step. A target of 800 by 450 at ratio 2 needs 1600 by 900 pixels.
    if (scaled.isNull() || scaled.size() != pixels) {
        const QImage frame = borrowedQtImage(image->bitmap());
        // The target already has the image's proportions. Keeping the aspect ratio here could
        // round one side a pixel short, and the size test above would then fail at every repaint.
        scaled = QPixmap::fromImage(frame.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(ratio);
        ++pixmapsMade;
    }
    if (shown.size() == target.size()) {
        painter.drawPixmap(shown.topLeft(), scaled);
        return;
    }
    // While a re-fit glides, the pixmap made for where it ends is stretched over the way.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(shown, scaled, QRectF(scaled.rect()));
}

} // namespace vellora
