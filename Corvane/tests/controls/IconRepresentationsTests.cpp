// The icon helpers of the graphics library, tested here because icons make
// pixmaps, which need a GUI application.
#include "Corvane/graphics/ImageHelpers.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QFile>
#include <QtGui/QPixmap>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Makes a pixmap of one colour, so that a single pixel tells which pixmap a bitmap came from. A
// new pixmap's contents are undefined until it is filled.
QPixmap filled(int width, int height, const QColor& color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

TEST(IconRepresentations, MeasureEverySizeAndGiveTheFirstPixmap)
{
    QIcon icon;
    icon.addPixmap(filled(80, 120, Qt::red));
    icon.addPixmap(filled(100, 50, Qt::blue));
    // Width comes from the second pixmap and height from the first: max(80, 100) by max(120, 50),
    // a size neither of them has.
    EXPECT_EQ(maxRepSize(icon), QSize(100, 120)) << "width and height taken separately";
    EXPECT_EQ(maxRepRect(icon), QRectF(0, 0, 100, 120));
    EXPECT_TRUE(hasRepresentation(icon));
    const auto bitmap = toBitmapRep(icon);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->size(), QSize(80, 120)) << "the first one added, not the largest";
    EXPECT_EQ(bitmap->pixelColor(40, 60), QColor(Qt::red));
}

TEST(IconRepresentations, AnIconWithoutPixmapsHasNoBitmap)
{
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "square.svg").string());
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='21' height='19'><rect width='21' height='19'/></svg>");
    // Closing writes the buffered text to disk before the icon reads the file.
    svg.close();
    const QIcon scalable(path);
    // A null icon gives no bitmap either, so it has to be ruled out first, or the next check could
    // pass for the wrong reason.
    ASSERT_FALSE(scalable.isNull());
    EXPECT_FALSE(toBitmapRep(scalable)) << "drawn from its scalable picture at every size";
    EXPECT_FALSE(toBitmapRep(QIcon()));
    EXPECT_EQ(maxRepRect(QIcon()), QRectF(0, 0, 0, 0));
    EXPECT_FALSE(hasRepresentation(QIcon()));
}
