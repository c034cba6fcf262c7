#pragma once

#include "Corvane/graphics/RectAnchor.h"

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtGui/QCursor>

namespace corvane {

// The cursors of the rectangle tool: resize and rotate per handle, move and
// duplicate, drawn in the images of Corvane's bundle (":/Corvane/Images/<name>.png").
// Each is made once per image name and then shared; a missing image gives an
// empty cursor, which is kept all the same. Main thread only.
class Cursors {
public:
    static const QCursor& resizeCursor(RectAnchor anchor);
    static const QCursor& rotateCursor(RectAnchor anchor);
    // 0 left-right, 1 the diagonal through top right and bottom left, 2 up-down,
    // 3 the diagonal through top left and bottom right.
    static const QCursor& numberedResizeCursor(int number);
    // Counter-clockwise in steps of 45 degrees from the middle right handle (0).
    static const QCursor& numberedRotateCursor(int number);
    static const QCursor& moveCursor();
    static const QCursor& duplicateCursor();

    // The cursor of an image name, with that name's hot spot.
    static const QCursor& named(const QString& imageName);
    // From the image's top left: resize (10, 8), rotate (9, 9), move and duplicate (2, 0).
    static QPoint hotSpot(const QString& imageName);
    static QString resizeImageName(RectAnchor anchor);
    static QString rotateImageName(RectAnchor anchor);
};

} // namespace corvane
