/*
 * Draws text into transparent images and looks for ink by area. One test fills a stepped shape
 * with wrapped text, the other gives a line of text a shadow. Looking at areas instead of
 * comparing whole images keeps the checks independent of exact glyph shapes. In both, the painter
 * is ended before the pixels are read.
 */
#include "Corvane/graphics/DrawingHelpers.h"
#include "Corvane/graphics/GraphicsContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <gtest/gtest.h>

namespace {

// Whether any pixel of `area` has ink.
bool inked(const QImage& image, const QRect& area)
{
    // The bottom and right of a QRect are its last row and column, hence "<=" in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y).alpha() > 0)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(DrawingHelpers, TextFollowsTheWidthOfItsShapeLineByLine)
{
    // A narrow column on top of a wide block: the lines up top wrap short.
    QPainterPath shape;
    shape.addRect(0, 0, 60, 40);
    shape.addRect(0, 40, 200, 120);
    // Merges the two touching rectangles into one outline, without the edge they share at y 40.
    shape = shape.simplified();
    QImage image(220, 170, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(12);
    const QString text = QStringLiteral("Deflicker evens the light of every frame with its neighbours. ").repeated(6);
    corvane::drawString(painter, text, shape, font, Qt::white);
    painter.end();

    EXPECT_TRUE(inked(image, QRect(0, 0, 60, 40)));
    // Starts two pixels right of the column and ends two rows above the block, so smoothed edges
    // do not count as ink.
    EXPECT_FALSE(inked(image, QRect(62, 0, 158, 38))) << "nothing beside the narrow column";
    EXPECT_TRUE(inked(image, QRect(120, 44, 80, 116))) << "the lines below use the full width";
    EXPECT_FALSE(inked(image, QRect(202, 0, 18, 170)));
    EXPECT_FALSE(inked(image, QRect(0, 162, 220, 8))) << "no line below the shape";
}

TEST(DrawingHelpers, TextCastsTheCurrentShadow)
{
    QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(14);
    // The shadow is set without naming a painter, so both it and the drawing have to happen inside
    // the callback, while this painter's context is current.
    corvane::GraphicsContext::useTemporaryContext(painter, [&] {
        corvane::Shadow::set(0, 20, 0, Qt::red);
        corvane::drawString(painter, QStringLiteral("Export \U0001F600"), QRectF(0, 0, 120, 20), font, Qt::white);
    });
    painter.end();
    // The text's rectangle covers rows 0 to 19, so a shadow 20 pixels lower falls in rows 20 to
    // 39. White text cannot pass for it, because its green value is far above 50.
    bool red = false;
    for (int y = 20; y < 40 && !red; ++y) {
        for (int x = 0; x < 120 && !red; ++x)
            red = image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 50;
    }
    EXPECT_TRUE(red) << "the text's shadow lies 20 pixels below it";
}
