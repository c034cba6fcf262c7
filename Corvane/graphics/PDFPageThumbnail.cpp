/*
 * Renders one page of an in-memory PDF with Poppler at the resolution that fits the limit, then
 * paints it onto an opaque white image.
 */
#include "Corvane/graphics/PDFPageThumbnail.h"

#include <poppler-qt6.h>

#include <QtGui/QPainter>

#include <cmath>
#include <memory>

namespace corvane {

std::optional<QImage> pdfPageThumbnail(const QByteArray& pdfData, int pageIndex, const QSizeF& maxSize)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdfData);
    if (!document || document->isLocked() || pageIndex < 0 || pageIndex >= document->numPages())
        return std::nullopt;
    const std::unique_ptr<Poppler::Page> page = document->page(pageIndex);
    if (!page)
        return std::nullopt;
    const QSizeF box = page->pageSizeF(); // the crop box, in points
    // Written as a negated test so that NaN sizes are rejected along with zero and negative ones,
    // before the divisions below.
    if (!(box.width() > 0 && box.height() > 0 && maxSize.width() > 0 && maxSize.height() > 0))
        return std::nullopt;
    // The smaller ratio keeps both sides within the limit. It may exceed 1, so small pages are
    // enlarged: 50 x 100 into 200 x 200 gives 100 x 200.
    const double scale = std::min(maxSize.width() / box.width(), maxSize.height() / box.height());
    const QSize size(std::max(1, static_cast<int>(std::lround(box.width() * scale))),
                     std::max(1, static_cast<int>(std::lround(box.height() * scale))));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // A point is 1/72 inch, so 72 * scale dots per inch makes one point scale pixels wide.
    const QImage rendered = page->renderToImage(72.0 * scale, 72.0 * scale, 0, 0, size.width(), size.height());
    if (rendered.isNull())
        return std::nullopt;
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    QPainter painter(&thumbnail);
    painter.drawImage(0, 0, rendered);
    // The painter must let go of the image before the return moves it out.
    painter.end();
    return thumbnail;
}

} // namespace corvane
