#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <optional>

namespace corvane {

// The page's crop box scaled to fit `maxSize` (keeping its ratio) and drawn on
// white; none when the document cannot be read or has no such page. A 612 x 792
// page into 100 x 100 gives about 77 x 100 pixels.
std::optional<QImage> pdfPageThumbnail(const QByteArray& pdfData, int pageIndex, const QSizeF& maxSize);

} // namespace corvane
