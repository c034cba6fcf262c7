/*
 * Checks the passage between y-up rectangles and Qt's y-down space, then draws through it and
 * reads pixels back. Conversions need the container height, because y is mirrored about it. The
 * drawing helpers are judged by the image and by the pen and brush they leave on the painter.
 */
#include "Corvane/graphics/QtCoordinates.h"
#include "Corvane/graphics/RectDrawing.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

using namespace corvane;
using platform::Point;
using platform::Rect;

namespace {

TEST(QtCoordinatesTest, FlipsAtTheContainerHeight)
{
    EXPECT_EQ(toQt(Point{10, 0}, 100), QPointF(10, 100));
    EXPECT_EQ(fromQt(QPointF(10, 100), 100), (Point{10, 0}));
    // The rectangle's top (maxY) becomes Qt's top edge.
    EXPECT_EQ(toQt(Rect{10, 20, 30, 40}, 100), QRectF(10, 40, 30, 40));
    // The negative size is first standardized to (10, 20, 30, 40); Qt's top is then 100 - (20 +
    // 40) = 40.
    EXPECT_EQ(toQt(Rect{40, 60, -30, -40}, 100), QRectF(10, 40, 30, 40));
    EXPECT_EQ(fromQt(QRectF(10, 40, 30, 40), 100), (Rect{10, 20, 30, 40}));
    EXPECT_EQ(fromQt(toQt(platform::Size{3, 4})), (platform::Size{3, 4}));
    EXPECT_EQ(yUpTransform(100).map(QPointF(10, 0)), QPointF(10, 100));
}

QColor pixel(const QImage& image, int x, int yDown)
{
    return image.pixelColor(x, yDown);
}

TEST(RectDrawingTest, DrawsInYUpSpaceThroughAFlippedPainter)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setTransform(yUpTransform(image.height()));
        // The bottom quarter in y-up terms is the last rows of the image.
        fill(painter, Rect{0, 0, 20, 5}, Qt::red);
        painter.setPen(QPen(Qt::blue));
        strokeTopLine(painter, Rect{0, 0, 20, 19}, 2);
    }
    EXPECT_EQ(pixel(image, 10, 18), QColor(Qt::red));
    EXPECT_EQ(pixel(image, 10, 10), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 10, 1), QColor(Qt::blue)); // top line at y = 19, near Qt's row 0
}

TEST(RectDrawingTest, ColoursStayForLaterDrawing)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    stroke(painter, Rect{1, 1, 8, 8}, Qt::green);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    fill(painter, Rect{0, 0, 1, 1}, Qt::black);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::black));
    // Source mode replaces pixels. Under the default blending a fully transparent fill would leave
    // the white as it was, and the alpha check below would fail.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    fill(painter, Rect{5, 5, 2, 2}, QColor(0, 0, 0, 0));
    // Ends painting before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0); // the painter's compositing was used
    EXPECT_EQ(image.pixelColor(1, 5), QColor(Qt::green));
    EXPECT_EQ(nsRoundedPath(Rect{0, 0, 10, 10}, 2).boundingRect(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(nsPath(Rect{10, 10, -10, -10}).boundingRect(), QRectF(0, 0, 10, 10));
}

} // namespace
