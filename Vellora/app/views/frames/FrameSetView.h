#pragma once

#include <QtCore/QRectF>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>

namespace vellora {

// One picture shown as a small stack of photo cards: the picture on a white
// card with a soft shadow, and two more white cards peeking out behind it at
// slight angles. The frames section shows the previewed frame in one.
class FrameSetView : public QWidget {
    Q_OBJECT

public:
    // Turns of the two back cards, clockwise on screen, in radians.
    static constexpr double leftCardAngle = 0.06;
    static constexpr double rightCardAngle = -0.02;

    explicit FrameSetView(QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return shownImage; }
    // Setting the very image shown (or none twice) changes nothing; none
    // clears the picture and leaves the cards where they are.
    void setImage(std::optional<QImage> image);

    // Where the picture is drawn: its pixel size (the view's size without
    // one) fitted into the view less 8 on the sides and 18 at top and bottom.
    QRectF imageRect() const { return layoutImageRect; }
    // The three cards' rectangle before they turn: 8 around the picture.
    QRectF cardRect() const { return layoutImageRect.adjusted(-8, -8, 8, 8); }

    // The picture's pixel size plus 8 by 18; the widget's own without a picture.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the picture and cards; nothing when the view's rectangle is the one last laid out.
    void layoutCards();

    std::optional<QImage> shownImage;
    std::optional<QRect> lastLayoutFrame;
    QRectF layoutImageRect;
};

} // namespace vellora
