/*
 * Turns a handle or a number into an image name and the name into a shared QCursor. The getters
 * all end in named(), which answers from a cache or builds the cursor from the bundle image, with
 * a hot spot chosen by the name's prefix.
 */
#include "Corvane/controls/Cursors.h"

#include "Platform/appkit/NamedImages.h"
#include "Platform/foundation/Bundle.h"

#include <QtGui/QPixmap>

#include <unordered_map>

namespace corvane {

namespace {

// The images are 24 x 24 at most; an empty cursor keeps that size.
constexpr int emptyCursorSide = 24;

// Lets std::unordered_map hash its keys with Qt's qHash.
struct QStringHash {
    std::size_t operator()(const QString& text) const { return qHash(text); }
};

} // namespace

QString Cursors::resizeImageName(RectAnchor anchor)
{
    // Opposite handles drag along the same line, so they share an image: middleLeft and
    // middleRight both give "Resize0Cursor".
    switch (anchor) {
    case RectAnchor::middleLeft:
    case RectAnchor::middleRight:
        return QStringLiteral("Resize0Cursor");
    case RectAnchor::topRight:
    case RectAnchor::bottomLeft:
        return QStringLiteral("Resize1Cursor");
    case RectAnchor::topCenter:
    case RectAnchor::bottomCenter:
        return QStringLiteral("Resize2Cursor");
    case RectAnchor::topLeft:
    case RectAnchor::bottomRight:
        // The last diagonal leaves the switch and takes image 3 below.
        break;
    }
    return QStringLiteral("Resize3Cursor");
}

QString Cursors::rotateImageName(RectAnchor anchor)
{
    // Opposite handles are four steps apart: topLeft is 3, or 135 degrees, and bottomRight is 7,
    // or 315 degrees.
    int number = 0;
    switch (anchor) {
    case RectAnchor::middleRight: number = 0; break;
    case RectAnchor::topRight: number = 1; break;
    case RectAnchor::topCenter: number = 2; break;
    case RectAnchor::topLeft: number = 3; break;
    case RectAnchor::middleLeft: number = 4; break;
    case RectAnchor::bottomLeft: number = 5; break;
    case RectAnchor::bottomCenter: number = 6; break;
    case RectAnchor::bottomRight: number = 7; break;
    }
    return QStringLiteral("Rotate%1Cursor").arg(number);
}

QPoint Cursors::hotSpot(const QString& imageName)
{
    if (imageName.startsWith(u"Resize"))
        return {10, 8};
    if (imageName.startsWith(u"Rotate"))
        return {9, 9};
    return {2, 0};
}

const QCursor& Cursors::named(const QString& imageName)
{
    // Callers keep references into this map. Growing an unordered_map does not move its elements,
    // so entries must not be erased or replaced while a reference is in use.
    static std::unordered_map<QString, QCursor, QStringHash> cache;
    if (const auto found = cache.find(imageName); found != cache.end())
        return found->second;
    QPixmap image;
    // An icon that lists no sizes counts as missing; otherwise its first listed size is used.
    if (const auto icon = platform::NamedImages::icon(imageName, platform::Bundle::library(QStringLiteral("Corvane")));
        icon && !icon->availableSizes().isEmpty())
        image = icon->pixmap(icon->availableSizes().front());
    if (image.isNull()) {
        image = QPixmap(emptyCursorSide, emptyCursorSide);
        image.fill(Qt::transparent);
    }
    const QPoint spot = hotSpot(imageName);
    return cache.emplace(imageName, QCursor(image, spot.x(), spot.y())).first->second;
}

const QCursor& Cursors::resizeCursor(RectAnchor anchor)
{
    return named(resizeImageName(anchor));
}

const QCursor& Cursors::rotateCursor(RectAnchor anchor)
{
    return named(rotateImageName(anchor));
}

const QCursor& Cursors::numberedResizeCursor(int number)
{
    // The number goes into the name unchecked; one without an image gives the empty cursor, still
    // with hot spot (10, 8).
    return named(QStringLiteral("Resize%1Cursor").arg(number));
}

const QCursor& Cursors::numberedRotateCursor(int number)
{
    return named(QStringLiteral("Rotate%1Cursor").arg(number));
}

const QCursor& Cursors::moveCursor()
{
    return named(QStringLiteral("MoveCursor"));
}

const QCursor& Cursors::duplicateCursor()
{
    return named(QStringLiteral("DuplicateCursor"));
}

} // namespace corvane
