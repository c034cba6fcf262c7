/*
 * Loads thumbnails on request and keeps the results, failures included, in a cache limited by
 * cost. A URL goes from waiting to running to the cache, and the signal tells views to look again.
 * A limited number of decodes runs at once, and each delivery starts the next waiting one.
 */
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include "Vellora/app/common/QtImage.h"
#include "Vellora/output/BitmapDataReader.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace vellora {

namespace {

// What a remembered failure costs in the cache, so failures are bounded too.
constexpr qsizetype failureCost = 64;

} // namespace

FrameThumbnailQueue::FrameThumbnailQueue(qsizetype cacheBytes, QObject* parent, Decoder decoder_, std::chrono::milliseconds endLimit)
    : QObject(parent)
    , decoder(std::move(decoder_))
    , cache(cacheBytes)
    , decodes(this, endLimit)
{
}

FrameThumbnailQueue::Decoded FrameThumbnailQueue::decodeThumbnail(const QUrl& url)
{
    if (const auto decoded = BitmapDataReader::thumbnailImage(url, thumbnailEdge))
        return {qtImage(*decoded), {}};
    return {std::nullopt, QString::fromStdString(platform::ImagingRuntime::lastFailureReason())};
}

FrameThumbnailQueue& FrameThumbnailQueue::shared()
{
    auto* application = QCoreApplication::instance();
    if (!application)
        qFatal("FrameThumbnailQueue requires a QCoreApplication");
    // Created on first use and owned by the application object, which deletes it.
    static auto* queue = new FrameThumbnailQueue(defaultCacheBytes, application);
    return *queue;
}

FrameThumbnailQueue::State FrameThumbnailQueue::state(const QUrl& url) const
{
    // Looking an entry up also marks it as recently used, so thumbnails that are still being
    // painted are the last to be evicted.
    if (const Entry* entry = cache.object(url))
        return entry->pixmap ? State::loaded : State::failed;
    if (running.contains(url) || std::find(waiting.begin(), waiting.end(), url) != waiting.end())
        return State::loading;
    return State::absent;
}

std::optional<QPixmap> FrameThumbnailQueue::thumbnail(const QUrl& url) const
{
    const Entry* entry = cache.object(url);
    return entry ? entry->pixmap : std::nullopt;
}

QString FrameThumbnailQueue::failureReason(const QUrl& url) const
{
    const Entry* entry = cache.object(url);
    return entry ? entry->failureReason : QString();
}

void FrameThumbnailQueue::request(const QUrl& url)
{
    if (cache.contains(url) || running.contains(url))
        return;
    const auto queued = std::find(waiting.begin(), waiting.end(), url);
    if (queued != waiting.end())
        waiting.erase(queued);
    // The newest request is decoded first. When the list is too long the oldest request is dropped
    // and its state returns to absent, so it can be requested again.
    waiting.push_front(url);
    if (waiting.size() > maximumWaitingRequests)
        waiting.pop_back();
    startWaiting();
}

void FrameThumbnailQueue::startWaiting()
{
    while (!waiting.empty() && static_cast<int>(running.size()) < maximumConcurrentDecodes) {
        const QUrl url = waiting.front();
        waiting.pop_front();
        // Marked as running before the work starts, so the limit holds and a repeated request is
        // ignored.
        running.insert(url);
        decodes.start([this, decoder = decoder, counts = decodeCounts, url]() -> DetachedWork::HandBack {
            Decoded decoded = decode(decoder, url, *counts);
            return [this, url, decoded = std::move(decoded)]() mutable { deliver(url, std::move(decoded)); };
        });
    }
}

FrameThumbnailQueue::Decoded FrameThumbnailQueue::decode(const Decoder& decoder, const QUrl& url, DecodeCounts& counts)
{
    const int now = ++counts.running;
    int peak = counts.peak.load();
    // A failed exchange reloads peak, so the loop ends once this count is stored or another decode
    // has recorded one at least as high.
    while (now > peak && !counts.peak.compare_exchange_weak(peak, now)) {
    }
    Decoded decoded = decoder(url);
    --counts.running;
    return decoded;
}

void FrameThumbnailQueue::deliver(const QUrl& url, Decoded decoded)
{
    running.erase(url);
    ++finished;
    auto* entry = new Entry;
    qsizetype cost = failureCost;
    if (decoded.image) {
        // Pixmaps belong to the GUI thread, so decoding yields an image and the conversion waits
        // until delivery.
        entry->pixmap = QPixmap::fromImage(std::move(*decoded.image));
        // Four bytes a pixel: 100 by 50 costs 20000.
        cost = std::max<qsizetype>(failureCost, static_cast<qsizetype>(entry->pixmap->width()) * entry->pixmap->height() * 4);
    }
    else
        entry->failureReason = std::move(decoded.failureReason);
    // The cache takes ownership and may delete the entry at once if it costs too much, so entry
    // must not be used after this. Inserting before the signal lets receivers find the result.
    cache.insert(url, entry, cost);
    Q_EMIT thumbnailChanged(url);
    startWaiting();
}

} // namespace vellora
