#include "Vellora/app/views/player/FramePlayerEditorView.h"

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

// The bitmap's pixels as a QImage: it borrows them for the two layouts Qt
// reads as they are, so the caller must copy (scale) before the bitmap goes.
QImage frameImage(const platform::Bitmap& bitmap)
{
    const auto bytesPerLine = static_cast<qsizetype>(bitmap.bytesPerRow);
    switch (bitmap.layout) {
    case platform::BitmapLayout::rgba:
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine, QImage::Format_RGBA8888_Premultiplied);
    case platform::BitmapLayout::bgra:
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    case platform::BitmapLayout::argb:
        break;
    }
    QImage converted(bitmap.width, bitmap.height, QImage::Format_RGBA8888_Premultiplied);
    const auto channels = platform::rgbaByteIndices(bitmap.layout);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* from = bitmap.row(y);
        uchar* to = converted.scanLine(y);
        for (int x = 0; x < bitmap.width * 4; x += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel)
                to[x + static_cast<int>(channel)] = from[x + channels[channel]];
        }
    }
    return converted;
}

void fadeOpacity(QWidget* view, double from, double to, QObject* owner, std::function<void()> finished = {})
{
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(from);
    view->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", owner);
    animation->setDuration(fadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, owner, [view = QPointer<QWidget>(view), to, finished] {
        if (view && to >= 1)
            view->setGraphicsEffect(nullptr);
        if (finished)
            finished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

FramePlayerEditorView::FramePlayerEditorView(QWidget* parent)
    : QWidget(parent)
    , followed([this] { playerDidChangeState(); })
{
    setObjectName(QStringLiteral("player.editor"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FramePlayerEditorView::setFramePlayer(const std::shared_ptr<FramePlayer>& player)
{
    if (player == boundPlayer)
        return;
    followed.unsubscribe();
    boundPlayer = player;
    if (boundPlayer)
        followed.subscribe({{FramePlayerQueue::didChangeStateNotification(), boundPlayer.get()},
                            {Timelapse::didChangeEditionNotification(), boundPlayer->timelapse().get()}});
    playerDidChangeState();
}

void FramePlayerEditorView::playerDidChangeState()
{
    const std::optional<platform::Image>& delivered = boundPlayer ? boundPlayer->displayedImage() : std::nullopt;
    const bool isNew = delivered.has_value() != image.has_value() || (delivered && !delivered->isSameObject(*image));
    if (isNew) {
        image = delivered;
        scaled = QPixmap();
        update();
    }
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
    if (!image || drawing.isNull())
        return drawing;
    return corvane::fitting(platform::Rect(0, 0, image->width(), image->height()), drawing);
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
        view->show();
        view->raise();
        view->prepareForEditor();
        fadeOpacity(view, 0, 1, this);
    }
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
    for (auto* child : findChildren<FramePlayerEditorToolView*>(Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
    reloadToolLayers();
}

void FramePlayerEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF shown = corvane::toQt(imageRect(), height());
    painter.fillRect(shown, Qt::black);
    if (!image || shown.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (shown.size() * ratio).toSize();
    if (scaled.isNull() || scaled.size() != pixels) {
        const QImage frame = frameImage(image->bitmap());
        scaled = QPixmap::fromImage(frame.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        scaled.setDevicePixelRatio(ratio);
        ++pixmapsMade;
    }
    painter.drawPixmap(shown.topLeft(), scaled);
}

} // namespace vellora
