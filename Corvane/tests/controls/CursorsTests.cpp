/*
 * Checks which cursor belongs to each handle of a rectangle, and that cursors are cached. Handles
 * lead to numbered image names, four for resizing and eight for rotating, and a name leads to one
 * cached cursor that is handed out by reference. The tests therefore compare addresses to prove
 * sharing, and look at pixels to prove that an image was really drawn.
 */
#include "Corvane/controls/Cursors.h"

#include <gtest/gtest.h>

using corvane::Cursors;
using corvane::RectAnchor;

TEST(Cursors, HandlesOnOneAxisShareOneCachedCursor)
{
    // Opposite corners resize along the same diagonal, so they must return the very same object
    // and not just equal cursors.
    EXPECT_EQ(&Cursors::resizeCursor(RectAnchor::topLeft), &Cursors::resizeCursor(RectAnchor::bottomRight));
    EXPECT_EQ(&Cursors::resizeCursor(RectAnchor::topLeft), &Cursors::numberedResizeCursor(3));
    EXPECT_EQ(&Cursors::resizeCursor(RectAnchor::middleLeft), &Cursors::resizeCursor(RectAnchor::middleRight));
    EXPECT_NE(&Cursors::resizeCursor(RectAnchor::topLeft), &Cursors::resizeCursor(RectAnchor::topRight));
    EXPECT_EQ(&Cursors::rotateCursor(RectAnchor::bottomCenter), &Cursors::numberedRotateCursor(6));
}

TEST(Cursors, ImagesAndHotSpotsFollowTheHandleTable)
{
    struct Row {
        RectAnchor anchor;
        const char* resize;
        const char* rotate;
    };
    // A resize cursor serves two opposite handles, while each handle has its own rotate cursor.
    // The resize number is the rotate number modulo 4: bottomRight has rotate 7 and resize 3,
    // middleLeft has rotate 4 and resize 0.
    const Row table[] = {
        {RectAnchor::topLeft, "Resize3Cursor", "Rotate3Cursor"},
        {RectAnchor::topRight, "Resize1Cursor", "Rotate1Cursor"},
        {RectAnchor::bottomRight, "Resize3Cursor", "Rotate7Cursor"},
        {RectAnchor::bottomLeft, "Resize1Cursor", "Rotate5Cursor"},
        {RectAnchor::middleLeft, "Resize0Cursor", "Rotate4Cursor"},
        {RectAnchor::topCenter, "Resize2Cursor", "Rotate2Cursor"},
        {RectAnchor::middleRight, "Resize0Cursor", "Rotate0Cursor"},
        {RectAnchor::bottomCenter, "Resize2Cursor", "Rotate6Cursor"},
    };
    for (const Row& row : table) {
        EXPECT_EQ(Cursors::resizeImageName(row.anchor), row.resize);
        EXPECT_EQ(Cursors::rotateImageName(row.anchor), row.rotate);
        const QCursor& resize = Cursors::resizeCursor(row.anchor);
        const QCursor& rotate = Cursors::rotateCursor(row.anchor);
        EXPECT_EQ(resize.hotSpot(), QPoint(10, 8)) << row.resize;
        EXPECT_EQ(rotate.hotSpot(), QPoint(9, 9)) << row.rotate;
        EXPECT_FALSE(resize.pixmap().isNull());
        EXPECT_FALSE(rotate.pixmap().isNull());
    }
    EXPECT_EQ(Cursors::moveCursor().hotSpot(), QPoint(2, 0));
    EXPECT_EQ(Cursors::duplicateCursor().hotSpot(), QPoint(2, 0));
}

TEST(Cursors, EveryDrawnImageShowsSomething)
{
    // Together with the numbered names below this makes 2 + 4 + 8 = 14 images.
    QStringList names{"MoveCursor", "DuplicateCursor"};
    for (int n = 0; n < 4; ++n)
        names.append(QString("Resize%1Cursor").arg(n));
    for (int n = 0; n < 8; ++n)
        names.append(QString("Rotate%1Cursor").arg(n));
    for (const QString& name : names) {
        const QImage image = Cursors::named(name).pixmap().toImage();
        bool visible = false;
        // Both loops stop at the first pixel that is not fully transparent, since one is enough to
        // show that something was drawn.
        for (int y = 0; y < image.height() && !visible; ++y) {
            for (int x = 0; x < image.width() && !visible; ++x)
                visible = qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_TRUE(visible) << name.toStdString();
    }
}

TEST(Cursors, AMissingImageGivesAnEmptyCursorThatIsCachedToo)
{
    const QCursor& missing = Cursors::named("NoSuchCursor");
    // The same address twice means that the failed lookup was stored as well.
    EXPECT_EQ(&missing, &Cursors::named("NoSuchCursor"));
    const QImage image = missing.pixmap().toImage();
    // An unknown name still gives a real image, so callers get a usable cursor, but every pixel of
    // it is transparent.
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
    }
}
