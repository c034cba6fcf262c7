/*
 * Turns requests for a preview into background reads, one at a time, with a single place for the
 * next request. load fills that place, startWaiting empties it once nothing runs, and finish, back
 * on the main thread, frees the way for the next read.
 */
#include "Vellora/app/sections/frames/FramePreviewLoader.h"

#include "Vellora/app/common/QtImage.h"
#include "Vellora/output/BitmapDataReader.h"

#include <cmath>

namespace vellora {

FramePreviewLoader::FramePreviewLoader(
    std::function<void(const FramePreview&)> delivered_, QObject* parent, Reader reader_, std::chrono::milliseconds endLimit)
    : QObject(parent)
    , delivered(std::move(delivered_))
    , reader(std::move(reader_))
    , loads(this, endLimit)
{
}

FramePreview FramePreviewLoader::read(const QUrl& url)
{
    FramePreview preview{url, std::nullopt, QStringLiteral("-")};
    if (const auto thumbnail = BitmapDataReader::thumbnailImage(url, previewEdge))
        preview.image = qtImage(*thumbnail);
    if (const auto size = BitmapDataReader::imageSize(url))
        preview.resolution = QStringLiteral("%1 x %2").arg(std::lround(size->width)).arg(std::lround(size->height));
    return preview;
}

void FramePreviewLoader::load(const TimelapseFrame& frame)
{
    waiting = frame.url();
    startWaiting();
}

void FramePreviewLoader::startWaiting()
{
    if (running || !waiting)
        return;
    const QUrl url = *waiting;
    waiting.reset();
    running = true;
    // The read works on its own copies of the reader and the address; only the handed back closure
    // touches the loader.
    loads.start([this, reader = reader, url]() -> DetachedWork::HandBack {
        return [this, preview = reader(url)] { finish(preview); };
    });
}

void FramePreviewLoader::finish(const FramePreview& preview)
{
    running = false;
    // The next read starts before the receiver is told, so isLoading called from the receiver
    // already counts it.
    startWaiting();
    delivered(preview);
}

} // namespace vellora
