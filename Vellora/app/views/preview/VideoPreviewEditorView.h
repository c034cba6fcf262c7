#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/common/PictureTransition.h"
#include "Vellora/output/VideoPreviewerAsset.h"

#include "Platform/imaging/Image.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

namespace vellora {

class FramePlayer;
class VideoPreviewer;

// The picture of the rate section: the preview movie while the previewer
// holds an up-to-date one, else the frame player's current image, fitted into
// the view with a margin (the movie fills the frame image's rectangle). A
// double click starts or stops the movie. The movie is decoded by its own
// player off the main thread; the view only draws the frame it last received.
// A new frame image fades in and a new image shape glides the picture to its
// place; binding an object or resizing the view shows the change at once.
class VideoPreviewEditorView : public QWidget {
    Q_OBJECT

public:
    static constexpr double contentMargin = 24;

    explicit VideoPreviewEditorView(QWidget* parent = nullptr);
    ~VideoPreviewEditorView() override;

    const std::shared_ptr<FramePlayer>& framePlayer() const { return privateFramePlayer; }
    void setFramePlayer(std::shared_ptr<FramePlayer> framePlayer);
    const std::shared_ptr<VideoPreviewer>& videoPreviewer() const { return privateVideoPreviewer; }
    void setVideoPreviewer(std::shared_ptr<VideoPreviewer> videoPreviewer);

    // The bounds inset by the margin.
    QRectF drawingRect() const;
    // The frame image's shape fitted and centred in drawingRect(); all of it without an image.
    QRectF contentRect() const;
    // The same for a view of `bounds` showing an image of `imageSize` (none: no image).
    static QRectF contentRect(const QRectF& bounds, const QSize& imageSize);
    // The movie shown, none while the frame image is.
    VideoPreviewerAsset* shownMovie() const { return movie; }
    bool showsFrameImage() const { return !movie; }
    PictureTransition& transition() { return pictureTransition; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebind();
    void refreshContent(bool animated);

    std::shared_ptr<FramePlayer> privateFramePlayer;
    std::shared_ptr<VideoPreviewer> privateVideoPreviewer;
    Subscriptions subscriptions;
    // The frame player's image, and the same pixels as Qt draws them.
    std::optional<platform::Image> frameImage;
    QImage frameQImage;
    QPointer<VideoPreviewerAsset> movie;
    QMetaObject::Connection movieFrames;
    PictureTransition pictureTransition;
};

} // namespace vellora
