#pragma once

#include "Vellora/app/common/Subscriptions.h"
#include "Vellora/app/views/common/PictureTransition.h"
#include "Vellora/app/views/player/FramePlayerEditorTool.h"
#include "Vellora/app/views/player/FramePlayerEditorToolView.h"

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/Image.h"

#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QPainter;

namespace vellora {

class FramePlayer;

// The image area of the frame player: the frame the player delivered last,
// fitted with its aspect ratio into the view less a margin of 24 points, on
// black, and at most one editing tool over it (the crop tool). Frames are
// rendered off the main thread by the player; this view only turns each one
// into a pixmap of the size it is shown at, once per frame and size, so a
// repaint never scales. A frame from the player fades in, and when its size
// moves the image rectangle, the image and the tool glide to their new place;
// a new player, a new view size or a frame coming during a fade show at once.
class FramePlayerEditorView : public QWidget {
    Q_OBJECT

public:
    static constexpr double contentMargin = 24;

    explicit FramePlayerEditorView(QWidget* parent = nullptr);

    const std::shared_ptr<FramePlayer>& framePlayer() const { return boundPlayer; }
    // Binding the player already bound does nothing.
    void setFramePlayer(const std::shared_ptr<FramePlayer>& player);
    FramePlayerEditorTool editingTool() const { return tool; }
    void setEditingTool(FramePlayerEditorTool editingTool);
    FramePlayerEditorToolView* toolView() const { return installedToolView; }

    // In the view's y-up coordinates, which the tool views share: the bounds
    // less the margin, and the image aspect-fitted and centred in them.
    platform::Rect drawingRect() const;
    platform::Rect imageRect() const;
    // Where the image is drawn now: imageRect() but while a re-fit glides to it.
    platform::Rect shownImageRect() const;

    // The image shown now (none before the player's first frame).
    const std::optional<platform::Image>& shownImage() const { return image; }
    // How many pixmaps were made; each new frame or size makes one.
    int scaledPixmapCount() const { return pixmapsMade; }
    const Subscriptions& subscriptions() const { return followed; }
    PictureTransition& transition() { return pictureTransition; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A new frame is on screen.
    void imageShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void playerDidChangeState(bool animated);
    void setToolView(FramePlayerEditorToolView* view);
    void reloadToolLayers();
    QRectF shownQtRect() const;
    void drawImage(QPainter& painter, const QRectF& target, const QRectF& shown);

    std::shared_ptr<FramePlayer> boundPlayer;
    FramePlayerEditorTool tool = FramePlayerEditorTool::none;
    QPointer<FramePlayerEditorToolView> installedToolView;
    std::optional<platform::Image> image;
    QPixmap scaled;
    int pixmapsMade = 0;
    PictureTransition pictureTransition;
    Subscriptions followed;
};

} // namespace vellora
