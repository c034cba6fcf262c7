/*
 * Tests drawing code by rendering into small images and reading single pixels back: layers and
 * their patterns, gradients, rounded paths, tinted and stretched images, PDF thumbnails, shadows
 * and the stack of graphics contexts. Images start out transparent, so an alpha of 0 proves that
 * nothing was drawn at a pixel. Fades and delayed actions finish in the event loop, which those
 * tests have to run. The sound test points the theme lookup at a temporary folder.
 */
#include "Corvane/graphics/BezierPath.h"
#include "Corvane/graphics/CheckerboardLayer.h"
#include "Corvane/graphics/ColorHelpers.h"
#include "Corvane/graphics/DrawingHelpers.h"
#include "Corvane/graphics/GraphicsContext.h"
#include "Corvane/graphics/ImageHelpers.h"
#include "Corvane/graphics/LayerTransaction.h"
#include "Corvane/graphics/PDFPageThumbnail.h"
#include "Corvane/graphics/Shadow.h"
#include "Corvane/graphics/SystemSound.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QLinearGradient>
#include <QtGui/QPageSize>
#include <QtGui/QPdfWriter>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace corvane;

namespace {

QImage rendered(Layer& layer, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before pixels are compared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The bounds must be set before drawing, since they decide which area the layer covers.
    layer.setBounds(QRectF(QPointF(0, 0), size));
    layer.draw(painter);
    return image;
}

} // namespace

TEST(CheckerboardLayer, DrawsGreyAtTheBottomLeftAndTopRightOfEachCell)
{
    CheckerboardLayer layer;
    const QRgb grey = grayColor(0.7, 1).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    auto image = rendered(layer, QSize(20, 20));
    // Qt's y grows downwards: the cell's bottom left is at (2, 7).
    EXPECT_EQ(image.pixel(2, 7), grey);
    EXPECT_EQ(image.pixel(7, 2), grey);
    EXPECT_EQ(image.pixel(2, 2), white);
    EXPECT_EQ(image.pixel(7, 7), white);
    EXPECT_EQ(image.pixel(12, 17), grey) << "the next cell repeats the pattern";
    // Drawing clears the flag; the next change of the cell size has to set it again.
    EXPECT_FALSE(layer.needsDisplay());

    layer.setCellSize(QSizeF(20, 20));
    EXPECT_TRUE(layer.needsDisplay()) << "a new cell size drops the kept pattern";
    image = rendered(layer, QSize(20, 20));
    EXPECT_EQ(image.pixel(2, 12), grey);
    EXPECT_EQ(image.pixel(2, 7), white) << "squares are now 10 x 10";
}

TEST(CheckerboardLayer, FractionalCellsRepeatExactlyFromTheCornerOfTheBounds)
{
    CheckerboardLayer layer;
    // A cell of 7.5 cannot be a whole number of pixels. Rounding it to 8 would shift the pattern
    // by 0.5 per cell, 4 pixels after eight cells, which is more than one square of 3.75.
    layer.setCellSize(QSizeF(7.5, 7.5));
    // Bounds away from the origin show that the pattern starts at their corner and not at that of
    // the image.
    const QRectF bounds(3, 5, 64, 64);
    layer.setBounds(bounds);
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer.draw(painter);
    painter.end();
    const QRgb grey = grayColor(0.7, 1).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    const double square = 3.75;
    int checked = 0;
    for (int y = 5; y < 69; ++y) {
        for (int x = 3; x < 67; ++x) {
            // Pixel centres well inside a square, measured from the bounds' corner.
            const double u = x + 0.5 - bounds.left();
            const double v = y + 0.5 - bounds.top();
            const double intoU = std::fmod(u, square);
            const double intoV = std::fmod(v, square);
            // Pixels within 1 of a square's edge may mix both colours and are left out.
            if (intoU < 1 || intoU > square - 1 || intoV < 1 || intoV > square - 1)
                continue;
            // Counted from the top left corner, squares with an odd sum of column and row are
            // grey. At pixel (4, 10), u is 1.5 and v is 5.5, giving column 0 and row 1, so grey.
            const bool greySquare = (static_cast<int>(u / square) + static_cast<int>(v / square)) % 2 == 1;
            ASSERT_EQ(image.pixel(x, y), greySquare ? grey : white) << x << ", " << y;
            ++checked;
        }
    }
    // Guards against the skipping above leaving nothing to compare.
    EXPECT_GT(checked, 500);
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "nothing outside the bounds";
}

TEST(Layer, ATransformedFrameIsSetAsIfTheLayerWereNotTransformed)
{
    Layer layer;
    layer.setTransform(QTransform::fromScale(2, 2));
    // setFrame includes the transform, so a frame 100 wide under a scale of 2 needs bounds 50
    // wide.
    layer.setFrame(QRectF(0, 0, 100, 50));
    EXPECT_EQ(layer.bounds().size(), QSizeF(50, 25)) << "the plain frame counts the transform";
    EXPECT_EQ(layer.frame(), QRectF(0, 0, 100, 50));

    // Here the bounds take the full 100 x 50 and the position is the centre, (10 + 50, 20 + 25).
    // The scale then doubles the frame about that point: 60 - 100 = -40 and 45 - 50 = -5.
    layer.setTransformedFrame(QRectF(10, 20, 100, 50));
    EXPECT_EQ(layer.bounds().size(), QSizeF(100, 50));
    EXPECT_EQ(layer.position(), QPointF(60, 45));
    EXPECT_EQ(layer.transform(), QTransform::fromScale(2, 2)) << "the transform is kept";
    EXPECT_EQ(layer.frame(), QRectF(-40, -5, 200, 100)) << "doubled about its centre";

    // Drawn in its parent, the contents cover the transformed frame.
    QImage red(4, 4, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    layer.setContents(red);
    // Without the reset the scale of 2 would also enlarge the drawn area, and the pixels just
    // outside the frame would be red.
    layer.setTransform(QTransform());
    layer.setTransformedFrame(QRectF(10, 20, 20, 10));
    QImage parent(40, 40, QImage::Format_ARGB32_Premultiplied);
    parent.fill(Qt::transparent);
    QPainter painter(&parent);
    layer.drawInParent(painter);
    painter.end();
    // The frame covers x from 10 to 29 and y from 20 to 29, so these probes lie just inside and
    // just outside it, and the 4 x 4 picture must be stretched to fill it.
    EXPECT_EQ(parent.pixelColor(11, 21), QColor(Qt::red));
    EXPECT_EQ(parent.pixelColor(28, 28), QColor(Qt::red));
    EXPECT_EQ(parent.pixelColor(9, 21).alpha(), 0);
    EXPECT_EQ(parent.pixelColor(11, 31).alpha(), 0);
}

TEST(PatternLayerDeathTest, ALayerWithoutItsPatternStops)
{
    PatternLayer layer;
    // The statement runs in a child process, which is expected to end there. The text is a regular
    // expression, hence the escaped parentheses, and its spelling must match the printed message.
    EXPECT_DEATH(rendered(layer, QSize(4, 4)), "patternSize\\(\\) should be overriden by subclass");
}

TEST(DrawingHelpers, GradientsOfOneColourHaveNoUndefinedStop)
{
    // A single colour is repeated at 0 and 1, so no position has to be divided by count - 1 = 0.
    const auto one = gradientStops({QColor(Qt::red)});
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one[0].first, 0.0);
    EXPECT_EQ(one[1].first, 1.0);
    const auto three = gradientStops({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)});
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[1].first, 0.5);
    EXPECT_EQ(three[2].first, 1.0);

    auto image = *rgbaBitmap(8, 8);
    QPainter painter(&image);
    drawVerticalGradient(painter, one, QRectF(0, 0, 8, 8));
    painter.end();
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::red));
}

TEST(DrawingHelpers, RoundedPathsAndPerPixelBitmaps)
{
    // Without a given radius, half the shorter side is used, here 20. The point (2, 2) lies about
    // 25 from the arc's centre (20, 20) and is therefore outside.
    const auto capsule = roundedRectPath(QRectF(0, 0, 100, 40));
    EXPECT_TRUE(capsule.contains(QPointF(50, 20)));
    EXPECT_FALSE(capsule.contains(QPointF(2, 2))) << "radius 20 cuts the corners";

    const auto corners = roundedRectPath(QSizeF(100, 40), RectCorners{RectCorners::topLeft, RectCorners::bottomRight}, 10);
    EXPECT_EQ(corners.boundingRect(), QRectF(0, 0, 100, 40)) << "only the size counts";
    EXPECT_FALSE(corners.contains(QPointF(1, 1))) << "top left rounded";
    EXPECT_FALSE(corners.contains(QPointF(99, 39))) << "bottom right rounded";
    EXPECT_TRUE(corners.contains(QPointF(99, 1))) << "top right square";
    EXPECT_TRUE(corners.contains(QPointF(1, 39))) << "bottom left square";

    // The callback runs for each pixel and finds its place through bytesPerLine, because rows may
    // be padded. Bytes are in the order red, green, blue, alpha. Blue is not written, and the
    // check for (40, 20, 0) relies on the buffer starting at zero.
    const auto bitmap = rgbaBitmap(5, 3, [](uchar* pixels, qsizetype bytesPerLine, int x, int y) {
        uchar* pixel = pixels + y * bytesPerLine + x * 4;
        pixel[0] = static_cast<uchar>(x * 10);
        pixel[1] = static_cast<uchar>(y * 10);
        pixel[3] = 255;
    });
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(pixelOffset(*bitmap, 4, 2), 2 * bitmap->bytesPerLine() + 16);
    EXPECT_EQ(bitmap->pixelColor(4, 2), QColor(40, 20, 0));
    // A bitmap without width is refused with an empty result, so callers that dereference directly
    // need sizes above 0.
    EXPECT_FALSE(rgbaBitmap(0, 4).has_value());
}

TEST(DrawingHelpers, TextAlignmentAndEdgeInsets)
{
    EXPECT_EQ(textAlignment(4), Qt::AlignLeading);
    EXPECT_EQ(textAlignment(2), Qt::AlignHCenter);
    testing::internal::CaptureStdout();
    // An unknown number falls back to left and prints a message instead of failing.
    EXPECT_EQ(textAlignment(9), Qt::AlignLeft);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NOT SUPPORTED NSTextAlignment\n");
    // The fields run top, left, bottom, right.
    EXPECT_EQ(topAndBottomInsets(8), (platform::EdgeInsets{8, 0, 8, 0}));
    EXPECT_EQ(leftAndRightInsets(3), (platform::EdgeInsets{0, 3, 0, 3}));
    EXPECT_EQ(minInset({3, 1, 2, 4}), 1);
    EXPECT_EQ(maxInset({3, 1, 2, 4}), 4);
}

TEST(ImageHelpers, TintingKeepsTransparentPixelsTransparent)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    for (int x = 4; x < 12; ++x) {
        for (int y = 4; y < 12; ++y)
            icon.setPixelColor(x, y, Qt::black);
    }
    // The size doubles from 16 to 32, and the tint follows the alpha of the icon: (1, 1) lies in
    // its clear border, (16, 16) in its black middle.
    const auto tinted = tintedImage(icon, Qt::red, 2);
    EXPECT_EQ(tinted.size(), QSize(32, 32));
    EXPECT_EQ(tinted.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(tinted.pixelColor(16, 16), QColor(Qt::red));

    const QImage empty(0, 16, QImage::Format_ARGB32);
    // An image without pixels comes back at its own size, not scaled.
    EXPECT_EQ(tintedImage(empty, Qt::red, 2).size(), empty.size());
    // A mask is two radii wide and high.
    EXPECT_EQ(roundedMask(8).size(), QSize(16, 16));
    EXPECT_EQ(roundedMask(8).pixelColor(8, 8), QColor(Qt::black));

    setAlignmentRect(icon, QRectF(4, 4, 8, 8));
    EXPECT_EQ(alignmentRect(tintedImage(icon, Qt::red, 2)), QRectF(8, 8, 16, 16)) << "the alignment rectangle doubles too";
    // Without a stored rectangle the whole image counts as the alignment rectangle.
    EXPECT_EQ(alignmentRect(QImage(5, 3, QImage::Format_ARGB32)), QRectF(0, 0, 5, 3));
}

TEST(ImageHelpers, AStretchedMaskKeepsItsRoundCornersAtAnySize)
{
    const QImage mask = roundedMask(8);
    // Insets of 8 on a 16 pixel mask leave 16 - 8 - 8 = 0 pixels between the corners, yet the
    // middle of a larger target still has to be filled.
    EXPECT_EQ(capInsets(mask), (platform::EdgeInsets{8, 8, 8, 8}));
    EXPECT_EQ(capInsets(QImage(4, 4, QImage::Format_ARGB32)), platform::EdgeInsets{});
    for (const QSize& size : {QSize(100, 40), QSize(16, 16), QSize(60, 200)}) {
        SCOPED_TRACE(size.width());
        QImage stretched(size, QImage::Format_ARGB32_Premultiplied);
        stretched.fill(Qt::transparent);
        QPainter painter(&stretched);
        drawStretched(painter, mask, QRectF(QPointF(), size));
        painter.end();
        const int right = size.width() - 1, bottom = size.height() - 1;
        // The corners stay round with radius 8; the middle and the edges' middles are filled.
        for (const QPoint& corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(stretched.pixelColor(corner).alpha(), 0);
        EXPECT_EQ(stretched.pixelColor(size.width() / 2, size.height() / 2).alpha(), 255);
        // Edge pixels carry the mask's own smoothing.
        EXPECT_GT(stretched.pixelColor(size.width() / 2, 0).alpha(), 200);
        EXPECT_GT(stretched.pixelColor(0, size.height() / 2).alpha(), 200);
        // The centre of pixel (1, 1) is 6.5 x 1.414, about 9.2, from the arc's centre (8, 8),
        // beyond the radius of 8. Pixel (4, 4) is about 4.9 away and so inside. Corners scaled
        // with the target would fail here.
        EXPECT_EQ(stretched.pixelColor(1, 1).alpha(), 0) << "the corner keeps its radius";
        EXPECT_EQ(stretched.pixelColor(4, 4).alpha(), 255);
    }
    // A plain stretch, without caps, fills the whole target.
    QImage black(4, 4, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    QImage target(50, 30, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    drawStretched(painter, black, QRectF(0, 0, 50, 30));
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::black));
}

TEST(PDFPageThumbnail, FitsTheCropBoxOnWhite)
{
    QByteArray pdf;
    {
        // The inner block ends the painter, then the writer, before the bytes are used; the PDF is
        // complete only once they have finished.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // Black fills the top left quarter, so the two probes below also show that the page is
        // neither flipped nor shifted.
        painter.fillRect(QRectF(0, 0, writer.width() / 2.0, writer.height() / 2.0), Qt::black);
    }
    const auto thumbnail = pdfPageThumbnail(pdf, 0, QSizeF(100, 100));
    ASSERT_TRUE(thumbnail.has_value());
    // The height is the limiting side: 612 x 100 / 792 = 77.3, cut to 77.
    EXPECT_EQ(thumbnail->size(), QSize(77, 100)) << "612 x 792 points scaled by 100 / 792";
    EXPECT_EQ(thumbnail->pixelColor(70, 90), QColor(Qt::white));
    EXPECT_EQ(thumbnail->pixelColor(10, 10), QColor(Qt::black));
    // The page index starts at 0, so 1 is past the end of this document.
    EXPECT_FALSE(pdfPageThumbnail(pdf, 1, QSizeF(100, 100)).has_value());
    EXPECT_FALSE(pdfPageThumbnail("not a pdf", 0, QSizeF(100, 100)).has_value());
}

TEST(Layer, FadesAndTransactions)
{
    Layer layer;
    QImage picture(2, 2, QImage::Format_ARGB32);
    // With a duration of 0 the fade takes effect before the call returns, so it can be checked
    // without an event loop.
    layer.setWithFadeEffect(0, picture);
    EXPECT_TRUE(layer.contents().has_value());
    EXPECT_EQ(layer.opacity(), 1);
    layer.setWithFadeEffect(0, std::nullopt);
    EXPECT_EQ(layer.opacity(), 0);
    EXPECT_TRUE(layer.contents().has_value()) << "faded out, not removed";

    layer.setWithFadeEffect(0.05, picture);
    // The previous call left the opacity at 0, so reaching 1 needs the timed fade to run, and that
    // happens while events are processed.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return layer.opacity() == 1; }));

    bool ran = false;
    LayerTransaction::animate(0, 0, [&] { ran = true; });
    EXPECT_TRUE(ran) << "no delay: run before returning";
    ran = false;
    // With a delay the action waits for the event loop. It holds a reference to the local flag, so
    // the test has to wait for it before returning.
    LayerTransaction::animate(0.01, 0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return ran; }));
    EXPECT_EQ(LayerTransaction::layerSizable, 18);
    EXPECT_EQ(LayerTransaction::layerCentered, 45);
}

TEST(SystemSound, ASoundMissingFromTheThemeIsNoneAndTheOthersAreUnaffected)
{
    const vellora_testing::TemporaryFolder folder;
    const QDir data(QString::fromStdString(folder.path().string()));
    data.mkpath("sounds/freedesktop/stereo");
    // An empty file is enough, since the lookup goes by name and path.
    QFile sound(data.filePath("sounds/freedesktop/stereo/tink.oga"));
    ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    sound.close();
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The variable is changed just around the two lookups and put back before any further
    // assertion, so a failed check cannot leave it pointing at the temporary folder.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const auto tink = SystemSound::tink();
    const auto sosumi = SystemSound::sosumi();
    qputenv("XDG_DATA_HOME", previous);
    ASSERT_TRUE(tink.has_value());
    EXPECT_EQ(tink->name(), "Tink");
    EXPECT_FALSE(sosumi.has_value());
    tink->play(); // silent where there is no sound device; never fails the caller
}

TEST(DrawingHelpers, AShadowSetInTheCurrentContextIsCastUntilCleared)
{
    auto image = *argbBitmap(80, 60);
    QPainter painter(&image);
    QPainterPath square;
    square.addRect(10, 10, 20, 20);
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    // Without a current context the call is ignored; it must not be kept for a context that is
    // entered later.
    Shadow::set(20, 20, 0, Qt::red);
    EXPECT_FALSE(GraphicsContext::shadow().has_value()) << "no context, no shadow";

    // The painter is the current context during the callback, and the shadow set inside is applied
    // by fill to the shapes that follow.
    GraphicsContext::useTemporaryContext(painter, [&] {
        EXPECT_EQ(GraphicsContext::current(), &painter);
        Shadow::set(20, 20, 0, Qt::red);
        fill(painter, square, Qt::blue);
        // A blurred shadow spreads past the shape's edge and fades.
        Shadow::set(0, 25, 6, Qt::green);
        QPainterPath small;
        small.addRect(60, 5, 10, 10);
        fill(painter, small, Qt::blue);
        // The last square comes after clearing, with nothing drawn near it, so a leftover shadow
        // would be visible below it.
        Shadow::clear();
        QPainterPath last;
        last.addRect(5, 45, 5, 5);
        fill(painter, last, Qt::blue);
    });
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    painter.end();

    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::blue));
    // The square from 10 to 30 casts its unblurred shadow from 30 to 50, so (45, 45) is shadow and
    // (35, 25) lies outside both.
    EXPECT_EQ(image.pixelColor(45, 45), QColor(Qt::red)) << "the shadow, 20 right and 20 down";
    EXPECT_EQ(image.pixelColor(35, 25).alpha(), 0);
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    // The small square moved down by 25 covers y from 30 to 40. Its middle is at 35, and 42 is
    // already past the edge, where just the blur can reach.
    const QColor blurredCentre = image.pixelColor(65, 35);
    const QColor blurredEdge = image.pixelColor(65, 42);
    EXPECT_GT(blurredCentre.green(), 200);
    EXPECT_GT(blurredEdge.alpha(), 0) << "the blur reaches past the edge";
    EXPECT_LT(blurredEdge.alpha(), blurredCentre.alpha());
    EXPECT_EQ(image.pixelColor(7, 55).alpha(), 0) << "a cleared shadow casts nothing";
}

TEST(DrawingHelpers, ContextsStackAndRestoreThePainterState)
{
    auto image = *argbBitmap(4, 4);
    QPainter outer(&image);
    // The red pen is set before the push, which saves the painter state, so the matching pop must
    // bring it back over the green one.
    outer.setPen(Qt::red);
    GraphicsContext::push(outer);
    outer.setPen(Qt::green);
    Shadow::set(1, 1, 0, Qt::black);
    QImage other(2, 2, QImage::Format_ARGB32_Premultiplied);
    QPainter inner(&other);
    GraphicsContext::push(inner);
    EXPECT_EQ(GraphicsContext::current(), &inner);
    EXPECT_FALSE(GraphicsContext::shadow().has_value()) << "each context has its own shadow";
    // The shadow of the outer context is kept but not reported while another painter is on top; it
    // is back once the inner one is popped.
    EXPECT_FALSE(GraphicsContext::shadowOf(outer).has_value()) << "only the current painter casts";
    GraphicsContext::pop();
    EXPECT_EQ(GraphicsContext::current(), &outer);
    EXPECT_TRUE(GraphicsContext::shadowOf(outer).has_value());
    GraphicsContext::pop();
    EXPECT_EQ(outer.pen().color(), QColor(Qt::red));
    EXPECT_EQ(GraphicsContext::current(), nullptr);
    // The stack is already empty, so this extra pop must simply return.
    GraphicsContext::pop();
}

TEST(DrawingHelpers, PatternFillsStopsAndPathConversion)
{
    QImage tile(2, 1, QImage::Format_ARGB32_Premultiplied);
    tile.setPixelColor(0, 0, Qt::red);
    tile.setPixelColor(1, 0, Qt::blue);
    auto image = *argbBitmap(4, 2);
    QPainter painter(&image);
    setFillColoredPattern(painter, tile, 0.5);
    // A pen would draw an outline over the edge pixels and hide the pattern there.
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, 0, 4, 2);
    painter.end();
    // The tile is 2 pixels wide and repeats: x = 2 shows its red pixel again and x = 3 the blue
    // one. Opacity 0.5 gives an alpha of about 128.
    EXPECT_EQ(image.pixelColor(2, 1).red(), 255);
    EXPECT_NEAR(image.pixelColor(2, 1).alpha(), 128, 1);
    EXPECT_EQ(image.pixelColor(3, 0).blue(), 255);

    QLinearGradient gradient;
    gradient.setStops(gradientStops({QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}));
    // Positions and colours are split into two lists of equal length, matched by index.
    const ColorStops stops = colorStops(gradient);
    EXPECT_EQ(stops.locations, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(stops.colors, (std::vector<QColor>{Qt::red, Qt::green, Qt::blue}));

    BezierPath outline;
    outline.moveTo({0, 0});
    outline.lineTo({10, 0});
    // This segment is left out of the built path with a message, so the cubic curve starts at (10,
    // 0), where the line ended.
    outline.quadraticCurveTo({10, 10}, {20, 5});
    outline.curveTo({0, 10}, {8, 12}, {2, 12});
    outline.closePath();
    testing::internal::CaptureStdout();
    const QPainterPath built = outline.buildPainterPath();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Quadratic curve not supported\n");
    // Move, line, the cubic curve's three points and the close's line back.
    ASSERT_EQ(built.elementCount(), 6);
    EXPECT_EQ(QPointF(built.elementAt(1)), QPointF(10, 0));
    EXPECT_EQ(built.elementAt(2).type, QPainterPath::CurveToElement);
    // Qt stores a cubic curve as two control points and then the end point. Element 4 is (0, 10),
    // so the first argument of curveTo is the end point.
    EXPECT_EQ(QPointF(built.elementAt(4)), QPointF(0, 10));
    EXPECT_EQ(QPointF(built.elementAt(5)), QPointF(0, 0));
}
